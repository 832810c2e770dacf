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

    enum class Entry { None, LinkToFile, DanglingLink, Other };
    // What stands under the font file's name: nothing, our link to that very file, a link whose
    // file is gone (left from a former place of the bundle), or anything else (a file of the
    // user's, a link to another existing file).
    Entry EntryFor(const QString& fontFile) const;

    // Makes the folder when missing; False when it cannot be made. Created tells whether it was.
    bool MakeFolder(bool* created) const;
    bool Link(const QString& fontFile) const;
    bool Unlink(const QString& fontFile) const;
    // Removes the folder once nothing is left in it; True when it did.
    bool RemoveFolderIfEmpty() const;

private:
    QString m_folder;
};
