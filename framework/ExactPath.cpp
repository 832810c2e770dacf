/*
 * Turns file-name bytes into a QString only when the conversion loses nothing, and writes any
 * bytes in a readable form.
 */
#include "framework/ExactPath.h"

#include <QFile>

namespace ExactPath {

std::optional<QString> Decode(const QByteArray& bytes) {
    const QString path = QFile::decodeName(bytes);
    // Encoding back must give the same bytes, so a replaced or lost byte is refused. An embedded
    // NUL is refused outright.
    if (bytes.contains('\0') || QFile::encodeName(path) != bytes)
        return std::nullopt;
    return path;
}

std::optional<QString> FromEnvironment(const char* name) {
    const QByteArray bytes = qgetenv(name);
    // An unset or empty variable gives no bytes, so it fails this test as well.
    if (!bytes.startsWith('/'))
        return std::nullopt;
    return Decode(bytes);
}

QString Printable(const QByteArray& bytes) {
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        const uchar lead = uchar(bytes.at(at));
        // A whole UTF-8 character is shown as it is; control characters and stray bytes as \xNN.
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        const auto character = Decode(bytes.mid(at, length));
        if (character && character->size() > 0 &&
            (lead >= 0x80 || (lead >= 0x20 && lead != 0x7f))) {
            text += *character;
            at += length;
        } else {
            text += QStringLiteral("\\x%1").arg(lead, 2, 16, QLatin1Char('0'));
            ++at;
        }
    }
    return text;
}

} // namespace ExactPath
