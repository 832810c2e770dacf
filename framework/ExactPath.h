#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// File names are bytes; QString carries only those that are valid in the locale's encoding
// (UTF-8 here). A path that does not come back byte for byte would name another file, so it is
// refused rather than used.
namespace ExactPath {
// The path for the bytes, or none when QString cannot carry them exactly.
std::optional<QString> Decode(const QByteArray& bytes);
// An absolute path from the environment variable; none when it is unset, empty, relative or
// not carried exactly.
std::optional<QString> FromEnvironment(const char* name);
// The bytes written so that a message can show them: invalid bytes as \xNN.
QString Printable(const QByteArray& bytes);
} // namespace ExactPath
