#include "Runtime.h"

#include "Application.h"
#include "FirstPaint.h"
#include "MainBundle.h"
#include "QuitSignals.h"
#include "UnhandledException.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <optional>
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
    std::optional<QString> executablePath;
    bool quitting = false;
    // Set when the application ended before its event loop ran: the loop is then not entered.
    bool endedBeforeLoop = false;
    int exitStatus = 0;
};

State& TheState() {
    static State state;
    return state;
}

void EndEventLoop(int status) {
    if (QThread::currentThread()->loopLevel() == 0)
        TheState().endedBeforeLoop = true;
    QCoreApplication::exit(status);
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
    state.qtApp = std::make_unique<GuardedApplication>(argc, argv);
    state.qtApp->setQuitOnLastWindowClosed(false);
    state.quitSignals = std::make_unique<QuitSignals>([] { Quit(0); });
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
    // The first window needs none of the bundle's fonts, and adding them clears Qt's font cache:
    // they are added once, right after that window's first paint.
    FirstPaint::Then(AddApplicationFonts);
    if (Application* app = AppObject())
        Dispatch([app] { app->Event_Open(); });
    lateStartup();
}

int Run() {
    State& state = TheState();
    int code = 0;
    if (!std::exchange(state.endedBeforeLoop, false))
        code = QCoreApplication::exec();
    state.quitting = false; // the run is over; a later run starts afresh
    return state.exitStatus != 0 ? state.exitStatus : code;
}

void DoEvents() {
    QCoreApplication::processEvents();
}

void Quit(int exitCode) {
    State& state = TheState();
    if (state.quitting)
        return;
    state.quitting = true;
    if (Application* app = AppObject()) {
        if (Dispatch([app] { return app->Event_CancelClose(); })) {
            state.quitting = false;
            return;
        }
    }
    if (state.exitStatus == 0)
        state.exitStatus = exitCode;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->close();
    EndEventLoop(state.exitStatus);
}

bool IsQuitting() {
    return TheState().quitting;
}

int ExitStatus() {
    return TheState().exitStatus;
}

void SetExitStatus(int status) {
    TheState().exitStatus = status;
    TheState().quitting = true;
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
    state.quitSignals.reset();
    state.qtApp.reset();
    return state.exitStatus;
}

QString ExecutablePath() {
    const State& state = TheState();
    return state.executablePath ? *state.executablePath : QCoreApplication::applicationFilePath();
}

void SetExecutablePath(const QString& path) {
    TheState().executablePath = path;
}

} // namespace Runtime
