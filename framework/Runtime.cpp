#include "framework/Runtime.h"

#include "framework/Application.h"
#include "framework/ExactPath.h"
#include "framework/FirstPaint.h"
#include "framework/Logging.h"
#include "framework/MainBundle.h"
#include "framework/QuitSignals.h"
#include "framework/SingleInstance.h"
#include "framework/SpecialFolder.h"
#include "framework/UnhandledException.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QWidget>
#include <climits>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

// Exceptions must not unwind through Qt's event loop: whatever a handler lets escape outside
// Runtime::Dispatch is caught here and gets the same default treatment.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        return Runtime::Dispatch([&] { return QApplication::notify(receiver, event); });
    }
};

struct State {
    std::unique_ptr<GuardedApplication> qtApp;
    std::unique_ptr<Application> app;
    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<SingleInstance> singleInstance;
    std::function<void()> reopen;
    std::optional<QString> executablePath;
    bool quitting = false;
    bool endingOnSignal = false;
    bool displayGone = false;
    // The framework's initialization is under way: the user has changed nothing yet.
    bool startingUp = false;
    // Set when the application ended before its event loop ran: the loop is then not entered.
    bool endedBeforeLoop = false;
    int exitStatus = 0;
};

State& TheState() {
    // Never destroyed: when the process ends through exit() while the application runs, no
    // static destructor may destroy the application after its display has gone.
    static State& state = *new State;
    return state;
}

void EndEventLoop(int status) {
    if (QThread::currentThread()->loopLevel() == 0)
        TheState().endedBeforeLoop = true;
    QCoreApplication::exit(status);
}

// Ends the application before its event loop serves anyone: nothing is saved.
void EndBeforeLoop(int status) {
    Runtime::BeginEnding(status);
    EndEventLoop(status);
}

void Refuse(const QString& problem) {
    Runtime::BeginEnding(1);
    const QString name = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(problem));
    if (!Runtime::IsEndingOnSignal() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::Critical, name, QStringLiteral("%1 cannot start.").arg(name),
                        QMessageBox::Ok);
        box.setInformativeText(problem);
        box.exec();
    }
    EndEventLoop(1);
}

// The program's main window comes forward, and above it a dialog that waits for an answer.
void Reopen() {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (TheState().reopen)
        Runtime::Dispatch(TheState().reopen);
    if (modal) {
        modal->raise();
        modal->activateWindow();
    }
}

// True when the program may go on starting: its bundle and folders can be used and it is the
// user's one running copy.
bool ReadyToStart() {
    QString problem = MainBundle::Problem();
    if (problem.isEmpty())
        problem = SpecialFolder::ApplicationDataProblem();
    if (!problem.isEmpty()) {
        Refuse(problem);
        return false;
    }
    State& state = TheState();
    if (state.singleInstance)
        return true;
    auto instance = std::make_unique<SingleInstance>(MainBundle::BundleIdentifier());
    switch (instance->Claim()) {
    case SingleInstance::Outcome::First:
        QObject::connect(instance.get(), &SingleInstance::ActivationRequested, Reopen);
        state.singleInstance = std::move(instance);
        return true;
    case SingleInstance::Outcome::OtherRaised:
        EndBeforeLoop(0);
        return false;
    case SingleInstance::Outcome::OtherSilent: {
        const QString process = instance->OtherProcess() > 0
                                    ? QStringLiteral(" (process %1)").arg(instance->OtherProcess())
                                    : QString();
        Refuse(QStringLiteral("Another copy of %1 is running%2 but does not answer. It holds the "
                              "lock file %3.")
                   .arg(QCoreApplication::applicationName(), process, instance->LockPath()));
        return false;
    }
    case SingleInstance::Outcome::Unusable:
        Refuse(instance->Problem());
        return false;
    }
    return false;
}

// Every dialog that waits for the user is answered with Cancel, innermost first, so that the
// nested event loops return.
void CloseModalDialogs() {
    for (int bound = 0; bound < 64; ++bound) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
}

// A quit signal: whatever waits for the user is cancelled, then the application quits as
// File > Quit does (the state is saved where it can be). The signal watchdog ends the process
// if this does not end the event loop in time.
void EndOnSignal() {
    State& state = TheState();
    state.endingOnSignal = true;
    CloseModalDialogs();
    if (state.quitting)
        QCoreApplication::exit(state.exitStatus);
    else
        Runtime::Quit(0);
}

// The quit's first step: CancelClose, raised once. False when the application stays.
bool CloseApplication(int exitCode) {
    State& state = TheState();
    state.quitting = true;
    if (Application* app = Runtime::AppObject()) {
        if (Runtime::Dispatch([app] { return app->Event_CancelClose(); })) {
            state.quitting = false;
            return false;
        }
    }
    if (state.exitStatus == 0)
        state.exitStatus = exitCode;
    return true;
}

// Qt's X connection ends the process with exit(1) when the display goes away, from inside event
// processing or from a window being made; static destructors would then take the application
// down without its display. Instead the application ends as a quit does, minus the windows (there
// is nothing left to close them on), and the process ends before any destructor runs. A quit or a
// failure already under way keeps its course: nothing is saved twice, and a failure keeps its
// status. During start-up there is nothing to save yet.
[[noreturn]] void EndWithoutDisplay() {
    State& state = TheState();
    state.displayGone = true;
    qCWarning(LIRAMOND_LOG) << "The display has gone: the application ends.";
    if (!state.quitting && !state.startingUp)
        CloseApplication(1);
    // The next start finds the one-copy lock and socket free.
    state.singleInstance.reset();
    std::fflush(nullptr);
    ::_exit(state.exitStatus != 0 ? state.exitStatus : 1);
}

// exit() destroys the calling thread's thread_local objects before any static object and before
// any atexit function, so this watch runs first, with everything the quit needs still alive.
// Only an exit() of this process's main thread during start-up or from inside an event loop is
// taken for the display's loss; the program's own return from main() happens outside both.
class ExitWatch {
public:
    ExitWatch()
        : m_process(::getpid()) {}
    ~ExitWatch() {
        const State& state = TheState();
        if (::getpid() == m_process && state.qtApp &&
            (state.startingUp || QThread::currentThread()->loopLevel() > 0))
            EndWithoutDisplay();
    }
    ExitWatch(const ExitWatch&) = delete;
    ExitWatch& operator=(const ExitWatch&) = delete;

private:
    pid_t m_process;
};

void WatchExit() {
    thread_local ExitWatch watch;
}

void AddApplicationFonts() {
    const QString fontsPath = MainBundle::ApplicationFontsPath();
    if (fontsPath.isEmpty())
        return;
    const QDir fonts(fontsPath);
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
}

} // namespace

namespace Runtime {

void Start(int& argc, char** argv) {
    State& state = TheState();
    SpecialFolder::SettleEnvironment();
    state.qtApp = std::make_unique<GuardedApplication>(argc, argv);
    // Qt's raster engine splits a fill of more than about a hundred rows (the style's scroll bar
    // groove, an image conversion) across its global thread pool: for fills this small, waking
    // eight threads costs several times the fill. One pool thread does them in turn.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    state.qtApp->setQuitOnLastWindowClosed(false);
    WatchExit();
    state.quitSignals = std::make_unique<QuitSignals>(EndOnSignal);
}

// Qt 6 always draws at the display's full resolution.
void SetSupportsHiDPI(bool) {}

void InitPluginEntrypoints() {
    if (!QCoreApplication::instance())
        throw RuntimeException(QStringLiteral("The runtime has not been started."));
}

void RegisterAppObject(std::unique_ptr<Application> app) {
    TheState().app = std::move(app);
}

Application* AppObject() {
    return TheState().app.get();
}

void RunFrameworkInitialization(const std::function<void()>& lateStartup) {
    State& state = TheState();
    state.startingUp = true;
    const auto started = qScopeGuard([&state] { state.startingUp = false; });
    if (!ReadyToStart())
        return;
    // The first window needs none of the bundle's fonts, and adding them clears Qt's font cache:
    // they are added once, right after that window's first paint.
    FirstPaint::Then(AddApplicationFonts);
    if (Application* app = AppObject())
        Dispatch([app] { app->Event_Open(); });
    lateStartup();
}

void SetReopenHandler(std::function<void()> handler) {
    TheState().reopen = std::move(handler);
}

int Run() {
    State& state = TheState();
    int code = 0;
    if (!std::exchange(state.endedBeforeLoop, false))
        code = QCoreApplication::exec();
    if (state.quitSignals)
        state.quitSignals->QuitDone();
    // The run is over; a later run starts afresh.
    state.quitting = false;
    state.endingOnSignal = false;
    return state.exitStatus != 0 ? state.exitStatus : code;
}

void DoEvents() {
    QCoreApplication::processEvents();
}

void Quit(int exitCode) {
    State& state = TheState();
    if (state.quitting || !CloseApplication(exitCode))
        return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->close();
    EndEventLoop(state.exitStatus);
}

bool IsQuitting() {
    return TheState().quitting;
}

bool IsEndingOnSignal() {
    return TheState().endingOnSignal || TheState().displayGone;
}

int ExitStatus() {
    return TheState().exitStatus;
}

void BeginEnding(int status) {
    TheState().exitStatus = status;
    TheState().quitting = true;
}

void SetExitStatus(int status) {
    BeginEnding(status);
    EndEventLoop(status);
}

int Finish() {
    State& state = TheState();
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->parentWidget())
            windows << window;
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    state.app.reset();
    state.singleInstance.reset();
    state.quitSignals.reset();
    state.qtApp.reset();
    return state.exitStatus;
}

QString ExecutablePath() {
    const State& state = TheState();
    if (state.executablePath)
        return *state.executablePath;
    return ExactPath::Decode(SystemExecutablePath()).value_or(QString());
}

// Never argv[0] or the working folder: the kernel's record of the file that runs.
QByteArray SystemExecutablePath() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof path))
        return {};
    return QByteArray(path, length);
}

void SetExecutablePath(const QString& path) {
    TheState().executablePath = path;
}

} // namespace Runtime
