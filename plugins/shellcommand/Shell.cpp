/*
 * Runs the command line through /bin/sh -c, blocks until it ends, and keeps its merged output and
 * exit code; failing to start or finish, or crashing, gives -1.
 */
#include "plugins/shellcommand/Shell.h"

#include <QProcess>

void Shell::Execute(const QString& commandLine) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
    const bool finished = process.waitForStarted(-1) && process.waitForFinished(-1);
    m_result = QString::fromLocal8Bit(process.readAll());
    if (!finished || process.exitStatus() != QProcess::NormalExit) {
        m_exitCode = -1;
        // With no output to show, Qt's error text becomes the result.
        if (m_result.isEmpty())
            m_result = process.errorString();
        return;
    }
    m_exitCode = process.exitCode();
}
