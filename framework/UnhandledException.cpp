/*
 * Reports an exception that escaped a handler. It rethrows to learn the exception's class name and
 * text, writes one message to standard error and the debug log, and marks the application as
 * ending with status 1. It shows a modal box only under a widget application, and only when the
 * ending is not signal-driven; after that it sets the exit status.
 */
#include "framework/UnhandledException.h"

#include "framework/Exceptions.h"
#include "framework/Runtime.h"
#include "framework/SystemLog.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace Runtime {

void UnhandledException(std::exception_ptr error) {
    QString name = QStringLiteral("Exception");
    QString detail;
    try {
        // Rethrowing is the only way to inspect an exception_ptr. The first matching catch wins,
        // so RuntimeException must stay first.
        std::rethrow_exception(error);
    } catch (const RuntimeException& e) {
        name = QString::fromLatin1(e.TypeName());
        detail = QString::fromStdString(e.what());
    } catch (const std::exception& e) {
        name = QStringLiteral("std::exception");
        detail = QString::fromStdString(e.what());
    } catch (...) {
        detail = QStringLiteral("Unknown error.");
    }
    const QString message =
        QStringLiteral("An exception of class %1 was not handled: %2").arg(name, detail);
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    System::DebugLog(message);
    // Ending from here on: a quit signal while the message is up saves nothing over the state.
    BeginEnding(1);
    // The cast gives null under a plain QCoreApplication, where no message box can be shown.
    if (!IsEndingOnSignal() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                        QStringLiteral("An exception of class %1 was not handled. The application "
                                       "must shut down.")
                            .arg(name),
                        QMessageBox::Ok);
        box.setInformativeText(detail);
        box.exec();
    }
    SetExitStatus(1);
}

} // namespace Runtime
