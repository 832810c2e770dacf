/*
 * Writes text files as UTF-8 lines and reads plain files back as text. A TextOutputStream is made
 * by Create, takes WriteLine calls, and replaces the target only when Close commits it. A
 * TextInputStream is made by Open, may get SetEncoding, then ReadAll or Read, then Close. Reading
 * decodes either as UTF-8 or byte by byte as MacRoman.
 */
#include "framework/TextStreams.h"

#include <QFileInfo>

namespace {
// MacRoman agrees with ASCII below 0x80; the upper half maps to these code points.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

QString FromMacRoman(const QByteArray& bytes) {
    QString text;
    // Each byte yields exactly one UTF-16 unit, since every table entry is a single char16_t, so
    // the text's length equals the byte count.
    text.reserve(bytes.size());
    for (char byte : bytes) {
        // Without the unsigned cast, a byte of 0x80 or above would be negative and index before
        // the table; as unsigned, 0x80 maps to entry 0 and 0xFF to entry 127.
        const auto code = static_cast<unsigned char>(byte);
        text += code < 0x80 ? QChar(code) : QChar(kMacRomanHigh[code - 0x80]);
    }
    return text;
}
} // namespace

TextOutputStream::TextOutputStream(const QString& path)
    : m_file(path) {}

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<TextOutputStream> stream(new TextOutputStream(file.NativePath()));
    // The QSaveFile writes to a temporary file; the old file stays as it was until Close commits.
    if (!stream->m_file.open(QIODevice::WriteOnly))
        throw IOException(QStringLiteral("Cannot create %1: %2")
                              .arg(file.NativePath(), stream->m_file.errorString()));
    return stream;
}

void TextOutputStream::WriteLine(const QString& text) {
    // The newline is added before encoding, so every line ends with a bare LF.
    const QByteArray line = (text + QLatin1Char('\n')).toUtf8();
    // A partial write counts as a failure, not only a write that returns -1.
    if (m_file.write(line) != line.size())
        throw IOException(
            QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
}

void TextOutputStream::Close() {
    // QSaveFile::commit does not see a write error of its own final flush (a full disk would
    // leave a truncated file in place of the old one): flush first and look.
    if (!m_file.flush() || !m_file.commit())
        throw IOException(
            QStringLiteral("Cannot save %1: %2").arg(m_file.fileName(), m_file.errorString()));
}

TextInputStream::TextInputStream(const QString& path)
    : m_file(path) {}

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& file) {
    std::unique_ptr<TextInputStream> stream(new TextInputStream(file.NativePath()));
    // Only plain files: opening a pipe would wait for a writer, a folder has no text.
    if (!QFileInfo(file.NativePath()).isFile() || !stream->m_file.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("Cannot open %1 for reading.").arg(file.NativePath()));
    return stream;
}

QString TextInputStream::ReadAll(qint64 maxBytes) {
    const QByteArray bytes = m_file.read(maxBytes);
    // An empty result alone cannot tell an empty file from a failed read, so the device's error
    // state decides.
    if (m_file.error() != QFileDevice::NoError)
        throw IOException(
            QStringLiteral("Cannot read %1: %2").arg(m_file.fileName(), m_file.errorString()));
    return m_encoding == Encoding::MacRoman ? FromMacRoman(bytes) : QString::fromUtf8(bytes);
}

void TextInputStream::Close() {
    m_file.close();
}
