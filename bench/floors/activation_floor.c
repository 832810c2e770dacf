/* The floor of a click's font work, in a process of its own (bench/activation.sh, click.py).
 * Usage: activation_floor activate|deactivate LINK_FOLDER STATE_FILE LIST_FILE
 * LIST_FILE names the font files, one a line. Untimed: loading fontconfig's configuration (the
 * program has it loaded before any click) and reading the list. Timed, in wall and CPU time:
 *   activate    mkdir the link folder; one symlink per file; one scan of the folder into
 *               fontconfig's cache (FcDirCacheRead, forced)
 *   deactivate  one unlink per file; rmdir the folder; its cache file removed (FcDirCacheUnlink)
 * then the state file written whole ("True"/"False", a temporary file, fdatasync, rename), as
 * durably as the program writes it. Prints "WALL_MS CPU_MS STATE_MS" (STATE_MS: the state file's
 * wall part). */
#include "activation_floor.h"

#include <errno.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static double now_ms(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int fail(const char* what, const char* path) {
    fprintf(stderr, "activation_floor: %s %s: %s\n", what, path, strerror(errno));
    return 1;
}

static int write_state(const char* path, int activated) {
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.new", path);
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail("open", temporary);
    const char* text = activated ? "True\n" : "False\n";
    const ssize_t length = (ssize_t)strlen(text);
    if (write(fd, text, (size_t)length) != length || fdatasync(fd) != 0)
        return close(fd), fail("write", temporary);
    if (close(fd) != 0 || rename(temporary, path) != 0)
        return fail("rename", path);
    return 0;
}

int activation_floor_main(int argc, char** argv, void (*turn)(void)) {
    if (argc != 5) {
        fprintf(stderr, "usage: %s activate|deactivate LINK_FOLDER STATE_FILE LIST_FILE\n",
                argv[0]);
        return 2;
    }
    const int activating = strcmp(argv[1], "activate") == 0;
    const char* folder = argv[2];
    FILE* list = fopen(argv[4], "r");
    if (!list)
        return fail("open", argv[4]);
    size_t count = 0, capacity = 16;
    char** files = malloc(capacity * sizeof *files);
    char** links = malloc(capacity * sizeof *links);
    char line[4096];
    while (fgets(line, sizeof line, list)) {
        line[strcspn(line, "\n")] = 0;
        if (!*line)
            continue;
        if (count == capacity) {
            capacity *= 2;
            files = realloc(files, capacity * sizeof *files);
            links = realloc(links, capacity * sizeof *links);
        }
        const char* name = strrchr(line, '/') ? strrchr(line, '/') + 1 : line;
        files[count] = strdup(line);
        links[count] = malloc(strlen(folder) + strlen(name) + 2);
        sprintf(links[count], "%s/%s", folder, name);
        ++count;
    }
    fclose(list);
    FcConfig* config = FcInitLoadConfig();
    if (!config)
        return fail("fontconfig", "configuration");

    const double wall = now_ms(CLOCK_MONOTONIC), cpu = now_ms(CLOCK_PROCESS_CPUTIME_ID);
    if (activating) {
        if (mkdir(folder, 0755) != 0 && errno != EEXIST)
            return fail("mkdir", folder);
        for (size_t i = 0; i < count; ++i) {
            if (symlink(files[i], links[i]) != 0)
                return fail("symlink", links[i]);
            if (turn)
                turn();
        }
        FcCache* cache = FcDirCacheRead((const FcChar8*)folder, FcTrue, config);
        if (cache)
            FcDirCacheUnload(cache);
    } else {
        for (size_t i = 0; i < count; ++i) {
            if (unlink(links[i]) != 0)
                return fail("unlink", links[i]);
            if (turn)
                turn();
        }
        if (rmdir(folder) != 0)
            return fail("rmdir", folder);
        FcDirCacheUnlink((const FcChar8*)folder, config);
    }
    if (turn)
        turn();
    const double state = now_ms(CLOCK_MONOTONIC);
    if (write_state(argv[3], activating) != 0)
        return 1;
    const double end = now_ms(CLOCK_MONOTONIC);
    printf("%.3f %.3f %.3f\n", end - wall, now_ms(CLOCK_PROCESS_CPUTIME_ID) - cpu, end - state);
    return 0;
}
