#include "plugins/fontactivation/UserFontLinks.h"

#include "framework/SpecialFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

UserFontLinks::UserFontLinks(const QString& bundleIdentifier) {
    const bool plainName =
        !bundleIdentifier.isEmpty() && !bundleIdentifier.contains(QLatin1Char('/')) &&
        bundleIdentifier != QLatin1String(".") && bundleIdentifier != QLatin1String("..");
    const Checked<FolderItem> data = SpecialFolder::ApplicationData();
    if (!plainName || !data)
        return;
    m_folder = QDir::cleanPath(data->NativePath() + QStringLiteral("/fonts/") + bundleIdentifier);
}

QString UserFontLinks::LinkPath(const QString& fontFile) const {
    return m_folder + QLatin1Char('/') + QFileInfo(fontFile).fileName();
}

UserFontLinks::Entry UserFontLinks::EntryFor(const QString& fontFile) const {
    const QFileInfo entry(LinkPath(fontFile));
    if (!entry.exists() && !entry.isSymLink())
        return Entry::None;
    if (!entry.isSymLink())
        return Entry::NotALink;
    const QFileInfo file(fontFile);
    if (QDir::cleanPath(entry.symLinkTarget()) == QDir::cleanPath(file.absoluteFilePath()))
        return Entry::LinkToFile;
    const QString target = entry.canonicalFilePath();
    if (target.isEmpty())
        return Entry::DanglingLink;
    return target == file.canonicalFilePath() ? Entry::LinkToFile : Entry::LinkToOtherFile;
}

bool UserFontLinks::MakeFolder(bool* created) const {
    *created = false;
    if (QFileInfo(m_folder).isDir())
        return true;
    if (!QDir().mkpath(m_folder))
        return false;
    *created = true;
    return true;
}

bool UserFontLinks::Link(const QString& fontFile) const {
    return QFile::link(QFileInfo(fontFile).absoluteFilePath(), LinkPath(fontFile));
}

bool UserFontLinks::Unlink(const QString& fontFile) const {
    const QByteArray link = QFile::encodeName(LinkPath(fontFile));
    struct stat status {};
    // Looked at without following it: only a link goes.
    if (lstat(link.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return false;
    return unlink(link.constData()) == 0;
}

bool UserFontLinks::RemoveFolderIfEmpty() const {
    return QDir().rmdir(m_folder); // fails on a folder with anything in it
}
