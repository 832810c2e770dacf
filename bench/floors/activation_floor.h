/* The least work that activates or deactivates a list of font files: raw system calls and one
 * fontconfig cache refresh. See activation_floor.c. */
#ifndef LIRAMOND_ACTIVATION_FLOOR_H
#define LIRAMOND_ACTIVATION_FLOOR_H
#ifdef __cplusplus
extern "C" {
#endif
/* turn, when not null, runs once after each file (and once more at the end), as the program
 * turns its event loop once per item. */
int activation_floor_main(int argc, char** argv, void (*turn)(void));
#ifdef __cplusplus
}
#endif
#endif
