#include "ExactPath.h"

#include <QFile>

namespace ExactPath {

std::optional<QString> Decode(const QByteArray& bytes) {
    const QString path = QFile::decodeName(bytes);
    if (bytes.contains('\0') || QFile::encodeName(path) != bytes)
        return std::nullopt;
    return path;
}

std::optional<QString> FromEnvironment(const char* name) {
    const QByteArray bytes = qgetenv(name);
    if (!bytes.startsWith('/'))
        return std::nullopt;
    return Decode(bytes);
}

QString Printable(const QByteArray& bytes) {
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        // The longest valid UTF-8 sequence from here, else one byte as \xNN.
        qsizetype length = 4;
        while (length > 0 &&
               !(at + length <= bytes.size() && Decode(bytes.mid(at, length)).has_value()))
            --length;
        const QByteArray piece = bytes.mid(at, length);
        const uchar lead = piece.isEmpty() ? 0 : uchar(piece.at(0));
        if (lead >= 0x20 && lead != 0x7f) {
            text += QString::fromUtf8(piece);
            at += length;
        } else {
            text += QStringLiteral("\\x%1").arg(uchar(bytes.at(at)), 2, 16, QLatin1Char('0'));
            ++at;
        }
    }
    return text;
}

} // namespace ExactPath
