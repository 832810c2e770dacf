/*
 * Runs the start-up chain. EarlyStartup prepares the runtime, the style, the desktop identity and
 * the application object with its menu bar and menu handlers. The runtime's framework
 * initialization then calls LateStartup to build the main window, and Run enters the event loop.
 */
#include "shell/Startup.h"

#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "framework/UnhandledException.h"
#include "shell/App.h"
#include "shell/DesktopIdentity.h"
#include "shell/MainMenuBar.h"
#include "shell/MenuBarStyle.h"

int Main() {
    try {
        EarlyStartup();
        Runtime::RunFrameworkInitialization(LateStartup);
        return Runtime::Run();
    } catch (...) {
        // Any exception from start-up or the event loop is handed to the runtime, and the exit
        // status it then holds is returned.
        Runtime::UnhandledException(std::current_exception());
    }
    return Runtime::ExitStatus();
}

void EarlyStartup() {
    Runtime::SetSupportsHiDPI(true);
    Runtime::InitPluginEntrypoints();
    // The style must be installed before any widget is made, so it comes before the application
    // object and its menu bar.
    MenuBarStyle::Install();
    SetDesktopIdentity();
    InitFileTypes();
    NewAppInstance();
    // Handlers are added only after NewAppInstance has registered the App, since App() throws
    // before then.
    ApplicationAddMenuHandlers();
}

// The application opens no documents, so it declares no file types.
void InitFileTypes() {}

void NewAppInstance() {
    auto app = std::make_unique<class App>();
    app->SetVersionData({.MajorVersion = 2,
                         .MinorVersion = 0,
                         .BugVersion = 0,
                         .NonReleaseVersion = 0,
                         .StageCode = 3,
                         .LongVersion = QStringLiteral("© Tessilon. All rights reserved."),
                         .ShortVersion = QStringLiteral("2.00"),
                         .PackageInfo = QString()});
    app->SetMenuBar(&MainMenuBar::Instance());
    Runtime::RegisterAppObject(std::move(app));
}

void ApplicationAddMenuHandlers() {
    App().AddMenuHandler(QStringLiteral("WindowManual"),
                         [] { return App().WindowManual_Action(); });
    App().AddMenuHandler(QStringLiteral("WindowMainwindow"),
                         [] { return App().WindowMainwindow_Action(); });
    App().AddMenuHandler(QStringLiteral("WindowAboutLiramond"),
                         [] { return App().WindowAboutLiramond_Action(); });
}

void LateStartup() {
    MakeDefaultView();
}

// The main window shows itself once built; a second start of the program brings it forward.
void MakeDefaultView() {
    Window1::Instance();
    Runtime::SetReopenHandler([] { App().WindowMainwindow_Action(); });
}
