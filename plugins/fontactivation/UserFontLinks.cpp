#include "UserFontLinks.h"

#include "SpecialFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        return Entry::Other;
    const QFileInfo file(fontFile);
    if (QDir::cleanPath(entry.symLinkTarget()) == QDir::cleanPath(file.absoluteFilePath()))
        return Entry::LinkToFile;
    const QString target = entry.canonicalFilePath();
    if (target.isEmpty())
        return Entry::DanglingLink;
    return target == file.canonicalFilePath() ? Entry::LinkToFile : Entry::Other;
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
    return QFile::remove(LinkPath(fontFile));
}

bool UserFontLinks::RemoveFolderIfEmpty() const {
    if (!QDir(m_folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot))
        return false;
    return QDir().rmdir(m_folder);
}
