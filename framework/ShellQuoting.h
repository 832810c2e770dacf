#pragma once

#include <QString>

// Shell form of a path: characters outside a small safe set are quoted so that /bin/sh reads the
// path back as one word and never runs anything from it.
namespace ShellQuoting {
QString Quote(const QString& text);
// Reads the form that Quote writes (and plain backslash escapes) back to the text.
QString Unquote(const QString& shellForm);
} // namespace ShellQuoting
