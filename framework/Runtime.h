#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

class Application;

// The application's life: start, the application object, the event loop, quitting.
namespace Runtime {
// Creates the Qt application; call once, first. From then until Finish, an exit() during the
// framework's initialization or from inside an event loop (Qt's X connection ends the process that
// way when the display goes away) ends the application as a quit does, without the display and
// without saving during start-up, with status 1 (or the status of a failure already under way),
// and runs no destructor.
void Start(int& argc, char** argv);
void SetSupportsHiDPI(bool on);
// Checks that the plug-in layer is usable in this process.
void InitPluginEntrypoints();
void RegisterAppObject(std::unique_ptr<Application> app);
Application* AppObject();
// Checks the bundle and the user's folders, takes the user's one running copy, makes the
// bundle's fonts available in this process, then calls lateStartup once. A bundle or folder that
// cannot be used, or a one-copy lock that cannot be had (another copy holds it and does not
// answer, or there is no private runtime folder), ends the program with a message and status 1;
// when another copy runs, it is asked to come to the front and this one ends with status 0.
// Either way before anything is written or run, and lateStartup is not called.
void RunFrameworkInitialization(const std::function<void()>& lateStartup);
// What brings the program's main window to the front when the program is started again.
void SetReopenHandler(std::function<void()> handler);
// Runs the event loop until the application quits; returns the exit status.
int Run();
// Runs queued events once, as a loop's yield does.
void DoEvents();
// Asks the application to quit: CancelClose first (once), then every window closes and the
// event loop ends with the code.
void Quit(int exitCode = 0);
bool IsQuitting();
// A quit signal is being handled, or the display has gone: nothing may wait for the user any
// more.
bool IsEndingOnSignal();
// The application will end after a failure, with the status and without the CancelClose event;
// SetExitStatus then ends the event loop.
void BeginEnding(int status);
// Ends the application with the status, without the CancelClose event: after a failure.
void SetExitStatus(int status);
// The status the application ends with, as set so far.
int ExitStatus();
// Finishes the run: the application object goes, the status is returned.
int Finish();

// The running executable: the system's own record of it, links resolved; empty when its path
// cannot be carried exactly.
QString ExecutablePath();
QByteArray SystemExecutablePath();
// Tests run the program's code from another executable than the bundle's.
void SetExecutablePath(const QString& path);
} // namespace Runtime
