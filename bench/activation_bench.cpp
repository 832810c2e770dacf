// The activation work of a click against floors that are separate programs, at 12, 120 and 1200
// fonts. Run through bench/run (or bench/activation.sh), which makes a throw-away HOME and
// fontconfig configuration; see bench/README.md.
//
// The program's side: what the activate command does for n font files, in this process, through
// the same code (one batch, one Module1 call and one event-loop turn per file, the state file);
// the caption and the sheet aside. The floors: floors/activation_floor.c, a C program linked with
// fontconfig alone, makes the same n links with raw symlink (deactivation: unlink, rmdir), scans
// the folder into fontconfig's cache once (deactivation: removes its cache) and writes the same
// state file as durably; floors/activation_floor_turns.cpp is the same with one turn of a Qt
// event loop after each file, as the program turns its own. Each floor times its own work, after
// loading fontconfig's configuration. The three sides alternate (A B C, C B A, ...); each round
// gives one ratio per floor. After every run a new `fc-list` process must list exactly the n
// files (or none); its time is reported on its own. At 120 and 1200 the files are copies of the
// twelve under new names, added to this process first, as the framework adds the bundle's fonts.
//
// Left out: the first round (warm-up), the floors' process start-up and configuration loading,
// the time other running applications take to notice (fontconfig's rescan interval), and the
// rest of the click (bench/click.py measures the whole click).
#include "fonts/FontTable.h"
#include "fonts/Module1.h"
#include "fonts/TPSF.h"
#include "framework/Runtime.h"
#include "plugins/fontactivation/FontActivation.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>
#include <utility>

namespace {
[[noreturn]] void Fail(const QString& what) {
    std::fprintf(stderr, "activation_bench: %s\n", qPrintable(what));
    std::exit(1);
}

double Milliseconds(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// One run of a side: wall time, CPU time (every thread of the process), the state file's part.
struct Run {
    double ms = 0, cpuMs = 0, stateMs = 0;
};

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const double at = p * (values.size() - 1);
    const size_t below = size_t(at);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - below);
}

struct Pairs {
    std::vector<double> program, floor;
    void Add(double a, double b) {
        program.push_back(a);
        floor.push_back(b);
    }
    QString Summary(const char* programName, const char* floorName) const {
        std::vector<double> ratios;
        for (size_t i = 0; i < program.size(); ++i)
            ratios.push_back(program[i] / floor[i]);
        std::vector<double> differences;
        for (size_t i = 0; i < program.size(); ++i)
            differences.push_back(program[i] - floor[i]);
        return QStringLiteral("%1 %2 ms, %3 %4 ms; ratio %5 (quartiles %6-%7, range %8-%9; %10 "
                              "pairs), difference %11 ms")
            .arg(QLatin1String(programName))
            .arg(Percentile(program, 0.5), 0, 'f', 2)
            .arg(QLatin1String(floorName))
            .arg(Percentile(floor, 0.5), 0, 'f', 2)
            .arg(Percentile(ratios, 0.5), 0, 'f', 2)
            .arg(Percentile(ratios, 0.25), 0, 'f', 2)
            .arg(Percentile(ratios, 0.75), 0, 'f', 2)
            .arg(*std::min_element(ratios.begin(), ratios.end()), 0, 'f', 2)
            .arg(*std::max_element(ratios.begin(), ratios.end()), 0, 'f', 2)
            .arg(ratios.size())
            .arg(Percentile(differences, 0.5), 0, 'f', 2);
    }
};

void Print(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString LinkFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/fonts/") + TPSF::BundleIdentifier();
}

// How many files in the link folder a new fc-list process lists, and how long it took.
int ListedFiles(std::vector<double>* times) {
    QProcess list;
    QByteArray output;
    times->push_back(Milliseconds([&] {
        list.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("file")});
        list.waitForFinished(120000);
        output = list.readAllStandardOutput();
    }));
    const QByteArray prefix = QFile::encodeName(LinkFolder()) + '/';
    int listed = 0;
    for (const QByteArray& line : output.split('\n'))
        listed += line.startsWith(prefix) ? 1 : 0;
    return listed;
}

std::vector<double> stateWrites; // the state file's part of the program's work

// The command's work for these files, through the code the command runs.
void ProgramWork(const QStringList& files, bool activating) {
    {
        const FontActivation::Batch batch;
        for (const QString& file : files) {
            const QString path = FolderItem(file).ShellPath();
            if (activating)
                Module1::RegisterFontForURL(path);
            else
                Module1::UnRegisterFontForURL(path);
            Runtime::DoEvents();
        }
        Runtime::DoEvents(); // the list's empty last item
    }
    stateWrites.push_back(Milliseconds([&] { Module1::isActivated(activating); }));
}

QString buildFolder; // where the floors' executables are

// Runs a floor over the files: its own timing of its work.
Run FloorWork(const char* floor, const QString& listFile, bool activating) {
    const QString state = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QLatin1Char('/') + TPSF::BundleIdentifier();
    QDir().mkpath(state);
    QProcess run;
    run.start(buildFolder + QLatin1Char('/') + QLatin1String(floor),
              {activating ? QStringLiteral("activate") : QStringLiteral("deactivate"), LinkFolder(),
               state + QStringLiteral("/activated.txt"), listFile});
    if (!run.waitForFinished(600000) || run.exitCode() != 0)
        Fail(QStringLiteral("%1 failed: %2").arg(floor, run.readAllStandardError()));
    const QList<QByteArray> figures = run.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 3)
        Fail(QStringLiteral("%1 gave no time").arg(floor));
    return {figures[0].toDouble(), figures[1].toDouble(), figures[2].toDouble()};
}

Run ProgramRun(const QStringList& files, bool activating) {
    const double cpu = CpuMilliseconds();
    const double ms = Milliseconds([&] { ProgramWork(files, activating); });
    return {ms, CpuMilliseconds() - cpu, stateWrites.back()};
}

// Copies of the twelve under new names (hard links where the file system allows), added to
// this process as the bundle's own fonts are.
QStringList FontFiles(int count, const QString& bundleFonts) {
    const QStringList twelve = FontTable::Files();
    for (const QString& file : twelve)
        if (!QFileInfo(bundleFonts + QLatin1Char('/') + file).isFile())
            Fail(QStringLiteral("%1 does not hold the twelve fonts").arg(bundleFonts));
    QStringList files;
    const QString folder = QDir::homePath() + QStringLiteral("/copies-%1").arg(count);
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString original = bundleFonts + QLatin1Char('/') + twelve[i % twelve.size()];
        if (count == twelve.size()) {
            files << original;
            continue;
        }
        const QString family = QFileInfo(original).completeBaseName();
        const QString copy = folder + QStringLiteral("/%1-%2.ttf").arg(family).arg(i);
        if (!QFile::exists(copy) &&
            link(QFile::encodeName(original).constData(), QFile::encodeName(copy).constData()) !=
                0 &&
            !QFile::copy(original, copy))
            Fail(QStringLiteral("cannot copy %1").arg(original));
        if (QFontDatabase::addApplicationFont(copy) < 0)
            Fail(QStringLiteral("cannot add %1").arg(copy));
        files << copy;
    }
    return files;
}

void MeasureWork(int count, int pairs, const QString& bundleFonts) {
    const QStringList files = FontFiles(count, bundleFonts);
    QFile list(QDir::homePath() + QStringLiteral("/list-%1.txt").arg(count));
    if (!list.open(QIODevice::WriteOnly) || list.write(QFile::encodeName(files.join(u'\n'))) < 0)
        Fail(QStringLiteral("cannot write the list of files"));
    list.close();
    enum Side { kProgram, kRaw, kTurns };
    const char* floors[] = {nullptr, "activation_floor", "activation_floor_turns"};
    Pairs work[2][3], withoutState[2][3], cpu[2][3]; // [activation, deactivation][floor]
    std::vector<double> listedAfterActivation, listedAfterDeactivation;
    for (int round = -1; round < pairs; ++round) { // round -1 warms up
        Run runs[3][2];                            // [side][activation, deactivation]
        const Side order[2][3] = {{kProgram, kRaw, kTurns}, {kTurns, kRaw, kProgram}};
        for (Side side : order[(round + 2) % 2]) {
            for (bool activating : {true, false}) {
                runs[side][activating ? 0 : 1] =
                    side == kProgram ? ProgramRun(files, activating)
                                     : FloorWork(floors[side], list.fileName(), activating);
                const int listed =
                    ListedFiles(activating ? &listedAfterActivation : &listedAfterDeactivation);
                if (listed != (activating ? count : 0) ||
                    (!activating && QFileInfo::exists(LinkFolder())))
                    Fail(QStringLiteral("%1 of %2 files listed after %3 (side %4)")
                             .arg(listed)
                             .arg(count)
                             .arg(activating ? "activation" : "deactivation")
                             .arg(int(side)));
            }
        }
        if (round < 0)
            continue;
        for (Side floor : {kRaw, kTurns})
            for (int at : {0, 1}) {
                const Run& program = runs[kProgram][at];
                const Run& least = runs[floor][at];
                work[at][floor].Add(program.ms, least.ms);
                withoutState[at][floor].Add(program.ms - program.stateMs, least.ms - least.stateMs);
                cpu[at][floor].Add(program.cpuMs, least.cpuMs);
            }
    }
    for (int at : {0, 1})
        for (Side floor : {kRaw, kTurns}) {
            const QString what = QStringLiteral("  %1 fonts, %2 / %3")
                                     .arg(count, 4)
                                     .arg(at == 0 ? "activation  " : "deactivation")
                                     .arg(floor == kRaw ? "raw calls      " : "raw calls+turns");
            Print(what + QStringLiteral(", wall: ") + work[at][floor].Summary("program", "floor"));
            Print(what + QStringLiteral(", wall, the state file aside: ") +
                  withoutState[at][floor].Summary("program", "floor"));
            Print(what + QStringLiteral(", CPU: ") + cpu[at][floor].Summary("program", "floor"));
        }
    Print(QStringLiteral("  %1 fonts, of the program's work the state file: %2 ms (median)")
              .arg(count, 4)
              .arg(Percentile(std::exchange(stateWrites, {}), 0.5), 0, 'f', 2));
    Print(QStringLiteral("  %1 fonts, fc-list in a new process: %2 ms after activation, %3 ms "
                         "after deactivation (medians)")
              .arg(count, 4)
              .arg(Percentile(listedAfterActivation, 0.5), 0, 'f', 1)
              .arg(Percentile(listedAfterDeactivation, 0.5), 0, 'f', 1));
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <bundle folder> <pairs> [counts...]\n", argv[0]);
        return 2;
    }
    Runtime::Start(argc, argv);
    buildFolder = QCoreApplication::applicationDirPath();
    const QString bundle = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    Runtime::SetExecutablePath(bundle + QStringLiteral("/bin/liramond"));
    QCoreApplication::setApplicationName(QStringLiteral("Liramond"));
    EarlyStartup();
    Runtime::RunFrameworkInitialization(LateStartup);
    for (int turn = 0; turn < 10; ++turn) // the first turns of the event loop
        Runtime::DoEvents();
    if (Module1::Activated)
        Fail(QStringLiteral("start with the fonts not activated"));

    const int pairs = QString::fromLocal8Bit(argv[2]).toInt();
    QList<int> counts;
    for (int i = 3; i < argc; ++i)
        counts << QString::fromLocal8Bit(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {12, 120, 1200};

    Print(QStringLiteral("platform %1; times are medians, ratios medians of interleaved pairs")
              .arg(QGuiApplication::platformName()));
    Print(QStringLiteral("activation work (links, cache refresh, state file) against the floors "
                         "(raw calls: the same links, one scan of the folder, the state file; "
                         "+turns: one event-loop turn per file as well):"));
    const QString bundleFonts = bundle + QStringLiteral("/Resources/appFonts");
    for (int count : counts)
        MeasureWork(count, pairs, bundleFonts);
    return Runtime::Finish();
}
