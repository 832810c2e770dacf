#include "framework/ShellQuoting.h"

namespace {
bool IsSafe(QChar c) {
    if (c.unicode() >= 0x80)
        return false;
    const char ch = c.toLatin1();
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           QStringLiteral("/._-+,:=@%").contains(c);
}
} // namespace

namespace ShellQuoting {

QString Quote(const QString& text) {
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), IsSafe))
        return text;
    // Single quotes keep everything literal, newlines included; a quote itself is closed,
    // escaped and reopened.
    QString quoted = QStringLiteral("'");
    for (QChar c : text) {
        if (c == QLatin1Char('\''))
            quoted += QStringLiteral("'\\''");
        else
            quoted += c;
    }
    quoted += QLatin1Char('\'');
    return quoted;
}

QString Unquote(const QString& shellForm) {
    QString text;
    bool inSingle = false;
    bool inDouble = false;
    for (qsizetype i = 0; i < shellForm.size(); ++i) {
        const QChar c = shellForm.at(i);
        if (inSingle) {
            if (c == QLatin1Char('\''))
                inSingle = false;
            else
                text += c;
        } else if (c == QLatin1Char('\'') && !inDouble) {
            inSingle = true;
        } else if (c == QLatin1Char('"')) {
            inDouble = !inDouble;
        } else if (c == QLatin1Char('\\') && i + 1 < shellForm.size()) {
            const QChar next = shellForm.at(++i);
            if (next == QLatin1Char('\n'))
                continue; // a line continuation
            if (inDouble && !QStringLiteral("$`\"\\").contains(next))
                text += c;
            text += next;
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace ShellQuoting
