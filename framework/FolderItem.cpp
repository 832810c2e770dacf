#include "FolderItem.h"

#include "ShellQuoting.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

FolderItem::FolderItem(const QString& path, int pathMode)
    : m_path(
          QDir::cleanPath(QFileInfo(pathMode == PathModeShell ? ShellQuoting::Unquote(path) : path)
                              .absoluteFilePath())) {}

FolderItem FolderItem::Child(const QString& name, bool /*followAliases*/) const {
    const QDir folder(m_path);
    QString chosen = name;
    if (!QFileInfo::exists(folder.filePath(name))) {
        const QStringList entries =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QStringList matches;
        for (const QString& entry : entries)
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                matches << entry;
        if (matches.size() == 1)
            chosen = matches.first();
    }
    // Symbolic links are followed by the file system itself; the path keeps the name asked for.
    return FolderItem(folder.filePath(chosen));
}

Checked<FolderItem> FolderItem::Parent() const {
    if (m_path == QLatin1String("/"))
        return {};
    return Checked<FolderItem>::Make(QFileInfo(m_path).absolutePath());
}

QString FolderItem::Name() const {
    return QFileInfo(m_path).fileName();
}

QString FolderItem::ShellPath() const {
    return ShellQuoting::Quote(m_path);
}

QString FolderItem::URLPath() const {
    return QUrl::fromLocalFile(m_path).toString();
}

bool FolderItem::Exists() const {
    return QFileInfo::exists(m_path);
}

bool FolderItem::IsFolder() const {
    return QFileInfo(m_path).isDir();
}

void FolderItem::CreateAsFolder() const {
    if (!QDir().mkpath(m_path))
        throw IOException(QStringLiteral("Cannot create the folder %1.").arg(m_path));
}
