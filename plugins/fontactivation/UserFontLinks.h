#pragma once

#include <QString>

// The links to activated font files in the user's font folder of one bundle,
// $XDG_DATA_HOME/fonts/<bundle identifier>/.
class UserFontLinks {
public:
    // An empty identifier, or one that is not a plain folder name, gives no folder.
    explicit UserFontLinks(const QString& bundleIdentifier);

    bool HasFolder() const { return !m_folder.isEmpty(); }
    QString Folder() const { return m_folder; }
    QString LinkPath(const QString& fontFile) const;

    enum class Entry { None, LinkToFile, DanglingLink, LinkToOtherFile, NotALink };
    // What stands under the font file's name: nothing, a link to that very file, a link to
    // nothing (its file gone, or a loop), a link to another file that exists, or something that
    // is not a link (a file or folder of the user's). Any link there was made by a copy of the
    // program.
    Entry EntryFor(const QString& fontFile) const;

    // Makes the folder when missing; False when it cannot be made. Created tells whether it was.
    bool MakeFolder(bool* created) const;
    bool Link(const QString& fontFile) const;
    // Removes the link under the font file's name; never a file.
    bool Unlink(const QString& fontFile) const;
    // Removes the folder once nothing is left in it; True when it did.
    bool RemoveFolderIfEmpty() const;

private:
    QString m_folder;
};
