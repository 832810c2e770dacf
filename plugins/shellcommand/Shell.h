#pragma once

#include <QString>

// Runs one command line through /bin/sh and waits until it has ended.
class Shell {
public:
    // Standard input is empty; the output is kept as the command wrote it, errors included.
    void Execute(const QString& commandLine);

    // The command's exit status; -1 when the shell could not start or the command was killed.
    int ExitCode() const { return m_exitCode; }
    // Everything the command wrote to its standard output and standard error, in order.
    QString Result() const { return m_result; }

private:
    int m_exitCode = 0;
    QString m_result;
};
