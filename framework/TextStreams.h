#pragma once

#include "framework/FolderItem.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <memory>

// Writes a text file that replaces the old one whole or not at all: the text goes to a temporary
// file beside it, which Close renames over the old file.
class TextOutputStream {
public:
    static std::unique_ptr<TextOutputStream> Create(const FolderItem& file);
    void WriteLine(const QString& text);
    void Close();

private:
    explicit TextOutputStream(const QString& path);
    QSaveFile m_file;
};

class TextInputStream {
public:
    enum class Encoding { UTF8, MacRoman };

    static std::unique_ptr<TextInputStream> Open(const FolderItem& file);
    void SetEncoding(Encoding encoding) { m_encoding = encoding; }
    // Reads at most maxBytes; the rest of a larger file is left unread.
    QString ReadAll(qint64 maxBytes = 1 << 20);
    // The next text of at most maxBytes, for reading a file piece by piece.
    QString Read(qint64 maxBytes) { return ReadAll(maxBytes); }
    bool EndOfFile() const { return m_file.atEnd(); }
    void Close();

private:
    explicit TextInputStream(const QString& path);
    QFile m_file;
    Encoding m_encoding = Encoding::UTF8;
};
