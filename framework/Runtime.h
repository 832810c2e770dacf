#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <memory>

class Application;

// The application's life: start, the application object, the event loop, quitting.
namespace Runtime {
// Creates the Qt application; call once, first.
void Start(int& argc, char** argv);
void SetSupportsHiDPI(bool on);
// Checks that the plug-in layer is usable in this process.
void InitPluginEntrypoints();
void RegisterAppObject(std::unique_ptr<Application> app);
Application* AppObject();
// Makes the bundle's fonts available in this process, then calls lateStartup once.
void RunFrameworkInitialization(const std::function<void()>& lateStartup);
// Runs the event loop until the application quits; returns the exit status.
int Run();
// Runs queued events once, as a loop's yield does.
void DoEvents();
// Asks the application to quit: CancelClose first (once), then every window closes and the
// event loop ends with the code.
void Quit(int exitCode = 0);
bool IsQuitting();
// Ends the application with the status, without the CancelClose event: after a failure.
void SetExitStatus(int status);
// Finishes the run: the application object goes, the status is returned.
int Finish();

QString ExecutablePath();
// Tests run the program's code from another executable than the bundle's.
void SetExecutablePath(const QString& path);
} // namespace Runtime
