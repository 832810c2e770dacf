#pragma once

#include <QString>
#include <stdexcept>

// The framework's failures. Every event dispatch catches what escapes a handler and gives it the
// default treatment (see UnhandledException.h).
class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    virtual const char* TypeName() const { return "RuntimeException"; }
};

class NilObjectException : public RuntimeException {
public:
    explicit NilObjectException(const QString& what = QStringLiteral("The object does not exist."))
        : RuntimeException(what) {}
    const char* TypeName() const override { return "NilObjectException"; }
};

class IOException : public RuntimeException {
public:
    explicit IOException(const QString& what)
        : RuntimeException(what) {}
    const char* TypeName() const override { return "IOException"; }
};
