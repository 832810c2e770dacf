#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The links to activated font files in the user's font folder of one bundle,
// $XDG_DATA_HOME/fonts/<bundle identifier>/. Any symbolic link there under a font file's name
// was made by a copy of the program, wherever it points; anything else is the user's.
//
// The folder is opened once and every entry is reached relative to it, so that a click on many
// files costs one short lookup per file instead of walking the whole path each time.
class UserFontLinks {
public:
    // An empty identifier, or one that is not a plain folder name, gives no folder.
    explicit UserFontLinks(const QString& bundleIdentifier);
    ~UserFontLinks();
    UserFontLinks(const UserFontLinks&) = delete;
    UserFontLinks& operator=(const UserFontLinks&) = delete;

    bool HasFolder() const { return !m_folder.isEmpty(); }
    QString Folder() const { return m_folder; }

    // Makes the folder when missing; False when it cannot be made. Created tells whether it was.
    bool MakeFolder(bool* created);

    enum class Linked { Made, AlreadyThere, TakenOver, InTheWay, Failed };
    // Links the file under its own name. A link there that points elsewhere (another copy of the
    // program, a moved or deleted one, nowhere) is replaced at once: readers see the old link or
    // the new one, never neither. What is not a link stays.
    Linked Link(const QString& fontFile);

    enum class Unlinked { Removed, NothingThere, NotALink, Failed };
    // Removes the link under the file's name; never a file.
    Unlinked Unlink(const QString& fontFile);

    // True when a link stands under any of these file names.
    bool AnyLink(const QStringList& fileNames);

    // Removes the folder once nothing is left in it; True when it did.
    bool RemoveFolderIfEmpty();

private:
    // The folder opened for lookups relative to it; -1 when it is missing or cannot be opened.
    int Directory();
    Linked Replace(const QByteArray& target, const QByteArray& name);

    QString m_folder;
    int m_directory = -1;
};
