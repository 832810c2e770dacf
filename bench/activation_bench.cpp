// The activation work of a click against the least work that gives the same result, and the
// whole click against a plain Qt click. Run through bench/activation.sh, which makes a throw-away
// HOME and fontconfig configuration; see bench/README.md.
//
// Activation work: what the activate command does for n font files, through the same code (one
// batch, one Module1 call and one yield per file, the state file); the caption and the sheet
// aside. Floor, in this process: the same n links made in the same folder, then one scan of that
// folder into fontconfig's cache (deactivation: the links and the folder removed, its cache
// removed), then the same state file written whole through QSaveFile, as durable as the
// program's. The two alternate, A B B A ..., and each pair gives one ratio. After every run a new
// `fc-list` process must list exactly the n files (or none); its time is reported on its own.
// At 120 and 1200 the files are copies of the twelve under new names, added to this process
// first, as the framework adds the bundle's fonts at start-up.
//
// Whole click: the activate button pushed until the sheet shows, against a plain Qt window whose
// button changes its caption and shows a message box with the same texts, attached the same way;
// the deactivation click (no sheet) against the plain button changing its caption.
//
// Left out: the first click's cold caches (one warm-up pair is discarded), the time other running
// applications take to notice (fontconfig's rescan interval), and the sheet's painting after it
// shows.
#include "fonts/FontTable.h"
#include "fonts/Module1.h"
#include "fonts/TPSF.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "plugins/fontactivation/FontActivation.h"
#include "shell/Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <fontconfig/fontconfig.h>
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

const FcChar8* Fc(const QByteArray& path) {
    return reinterpret_cast<const FcChar8*>(path.constData());
}

void FloorWork(const QStringList& files, bool activating) {
    const QByteArray folder = QFile::encodeName(LinkFolder());
    if (activating) {
        QDir().mkpath(LinkFolder());
        for (const QString& file : files)
            QFile::link(file, LinkFolder() + QLatin1Char('/') + QFileInfo(file).fileName());
        FcDirCacheUnload(FcDirCacheRead(Fc(folder), FcTrue, FcConfigGetCurrent()));
    } else {
        for (const QString& file : files)
            QFile::remove(LinkFolder() + QLatin1Char('/') + QFileInfo(file).fileName());
        QDir().rmdir(LinkFolder());
        FcDirCacheUnlink(Fc(folder), FcConfigGetCurrent());
    }
    // The click's result includes the state, kept whole across a crash.
    const QString stateFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
        TPSF::BundleIdentifier();
    QDir().mkpath(stateFolder);
    QSaveFile state(stateFolder + QStringLiteral("/activated.txt"));
    if (!state.open(QIODevice::WriteOnly) || state.write(activating ? "True\n" : "False\n") < 0 ||
        !state.commit())
        Fail(QStringLiteral("cannot write the state file (floor)"));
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
    Pairs activation, deactivation;
    std::vector<double> listedAfterActivation, listedAfterDeactivation;
    for (int pair = -1; pair < pairs; ++pair) { // pair -1 warms up
        double times[2][2] = {};
        for (int turn = 0; turn < 2; ++turn) {
            const bool program = (turn == 0) == (pair % 2 == 0);
            auto work = program ? ProgramWork : FloorWork;
            times[program][0] = Milliseconds([&] { work(files, true); });
            if (ListedFiles(&listedAfterActivation) != count)
                Fail(QStringLiteral("%1 files not all listed after activation (%2)")
                         .arg(count)
                         .arg(program ? "program" : "floor"));
            times[program][1] = Milliseconds([&] { work(files, false); });
            if (ListedFiles(&listedAfterDeactivation) != 0 || QFileInfo::exists(LinkFolder()))
                Fail(QStringLiteral("files still listed after deactivation (%1)")
                         .arg(program ? "program" : "floor"));
        }
        if (pair < 0)
            continue;
        activation.Add(times[1][0], times[0][0]);
        deactivation.Add(times[1][1], times[0][1]);
    }
    Print(QStringLiteral("  %1 fonts, activation:   %2")
              .arg(count, 4)
              .arg(activation.Summary("program", "floor")));
    Print(QStringLiteral("  %1 fonts, deactivation: %2")
              .arg(count, 4)
              .arg(deactivation.Summary("program", "floor")));
    Print(QStringLiteral("  %1 fonts, of the program's work the state file: %2 ms (median)")
              .arg(count, 4)
              .arg(Percentile(std::exchange(stateWrites, {}), 0.5), 0, 'f', 2));
    Print(QStringLiteral("  %1 fonts, fc-list in a new process: %2 ms after activation, %3 ms "
                         "after deactivation (medians)")
              .arg(count, 4)
              .arg(Percentile(listedAfterActivation, 0.5), 0, 'f', 1)
              .arg(Percentile(listedAfterDeactivation, 0.5), 0, 'f', 1));
}

// Pushes the button and returns the time until a message box shows; answers it.
class SheetClock : public QObject {
public:
    double Click(QAbstractButton& button) {
        m_shownAt = -1;
        m_clock.start();
        button.click();
        return m_shownAt < 0 ? m_clock.nsecsElapsed() / 1e6 : m_shownAt / 1e6;
    }
    bool SheetShown() const { return m_shownAt >= 0; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(object);
        if (box && event->type() == QEvent::Show && m_shownAt < 0) {
            m_shownAt = m_clock.nsecsElapsed();
            QMetaObject::invokeMethod(box->buttons().constFirst(), &QAbstractButton::click,
                                      Qt::QueuedConnection);
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_shownAt = -1;
};

// A window with one button that changes its caption and, when activating, shows the same
// message attached to the window.
class PlainWindow : public QWidget {
public:
    PlainWindow() {
        setFixedSize(710, 664);
        button.setParent(this);
        button.setGeometry(560, 621, 140, 20);
        button.setText(QStringLiteral("Activate fonts"));
        connect(&button, &QPushButton::clicked, this, [this] {
            activated = !activated;
            button.setText(activated ? QStringLiteral("Deactivate fonts")
                                     : QStringLiteral("Activate fonts"));
            if (!activated)
                return;
            QMessageBox box(this);
            box.setIcon(QMessageBox::Information);
            box.setText(QStringLiteral("All fonts in the app have been activated."));
            box.setInformativeText(
                QStringLiteral("They now appear in the all standard applications Fonts menu. "));
            box.setWindowModality(Qt::WindowModal);
            box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
            box.exec();
        });
        show();
    }
    QPushButton button;
    bool activated = false;
};

void MeasureClicks(int pairs) {
    SheetClock clock;
    qApp->installEventFilter(&clock);
    QAbstractButton& liramond = Window1::Instance().PbActivate();
    PlainWindow plain;
    Runtime::DoEvents();
    Pairs activation, deactivation;
    for (int pair = -1; pair < pairs; ++pair) {
        double times[2][2] = {};
        for (int turn = 0; turn < 2; ++turn) {
            const bool program = (turn == 0) == (pair % 2 == 0);
            QAbstractButton& button = program ? liramond : plain.button;
            times[program][0] = clock.Click(button);
            if (!clock.SheetShown())
                Fail(QStringLiteral("no sheet after the activation click"));
            Runtime::DoEvents();
            times[program][1] = clock.Click(button);
            Runtime::DoEvents();
        }
        if (Module1::Activated)
            Fail(QStringLiteral("the fonts stayed activated"));
        if (pair < 0)
            continue;
        activation.Add(times[1][0], times[0][0]);
        deactivation.Add(times[1][1], times[0][1]);
    }
    qApp->removeEventFilter(&clock);
    Print(QStringLiteral("  activation click until the sheet shows: %1")
              .arg(activation.Summary("Liramond", "plain Qt click")));
    Print(QStringLiteral("  deactivation click:                     %1")
              .arg(deactivation.Summary("Liramond", "plain Qt click")));
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <bundle folder> <pairs> [counts...]\n", argv[0]);
        return 2;
    }
    Runtime::Start(argc, argv);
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
    Print(QStringLiteral("activation work (links, cache refresh, state file) against the floor "
                         "(same links, one scan of the folder, the state file):"));
    const QString bundleFonts = bundle + QStringLiteral("/Resources/appFonts");
    for (int count : counts)
        MeasureWork(count,
                    count <= 12    ? pairs
                    : count <= 120 ? std::max(5, pairs / 2)
                                   : std::max(3, pairs / 6),
                    bundleFonts);
    Print(QStringLiteral("whole click against a plain Qt click:"));
    MeasureClicks(pairs);
    return Runtime::Finish();
}
