#include "framework/ShellQuoting.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {
// ASCII letters, digits and the marks that mean nothing to /bin/sh anywhere in a word.
constexpr std::array<bool, 128> kSafe = [] {
    std::array<bool, 128> safe{};
    for (std::string_view range : {"az", "AZ", "09"})
        for (unsigned char c = range[0]; c <= range[1]; ++c)
            safe[c] = true;
    for (unsigned char c : std::string_view("/._-+,:=@%"))
        safe[c] = true;
    return safe;
}();

bool IsSafe(QChar c) {
    return c.unicode() < kSafe.size() && kSafe[c.unicode()];
}

bool IsQuoting(QChar c) {
    return c == u'\'' || c == u'"' || c == u'\\';
}

// Inside double quotes a backslash escapes only these; before anything else it stays.
bool EscapableInDouble(QChar c) {
    switch (c.unicode()) {
    case u'$':
    case u'`':
    case u'"':
    case u'\\':
        return true;
    default:
        return false;
    }
}
} // namespace

namespace ShellQuoting {

QString Quote(const QString& text) {
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), IsSafe))
        return text;
    // Single quotes keep everything literal, newlines included; a quote itself is closed,
    // escaped and reopened.
    const QStringView rest(text);
    QString quoted;
    quoted.reserve(text.size() + 2 + 3 * text.count(u'\''));
    quoted += u'\'';
    qsizetype from = 0;
    for (qsizetype at = rest.indexOf(u'\''); at >= 0; at = rest.indexOf(u'\'', from)) {
        quoted += rest.sliced(from, at - from);
        quoted += QLatin1StringView("'\\''");
        from = at + 1;
    }
    quoted += rest.sliced(from);
    quoted += u'\'';
    return quoted;
}

QString Unquote(const QString& shellForm) {
    // A path with no quoting reads back as it is, which is the common case.
    if (std::none_of(shellForm.begin(), shellForm.end(), IsQuoting))
        return shellForm;
    // No form reads back longer than it is written.
    QString text(shellForm.size(), Qt::Uninitialized);
    QChar* out = text.data();
    bool inSingle = false;
    bool inDouble = false;
    for (qsizetype i = 0; i < shellForm.size(); ++i) {
        const QChar c = shellForm.at(i);
        if (inSingle) {
            if (c == u'\'')
                inSingle = false;
            else
                *out++ = c;
        } else if (c == u'\'' && !inDouble) {
            inSingle = true;
        } else if (c == u'"') {
            inDouble = !inDouble;
        } else if (c == u'\\' && i + 1 < shellForm.size()) {
            const QChar next = shellForm.at(++i);
            if (next == u'\n')
                continue; // a line continuation
            if (inDouble && !EscapableInDouble(next))
                *out++ = c;
            *out++ = next;
        } else {
            *out++ = c;
        }
    }
    text.truncate(out - text.constData());
    return text;
}

} // namespace ShellQuoting
