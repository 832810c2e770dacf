#include "framework/FolderItem.h"

#include "framework/MainBundle.h"
#include "framework/ShellQuoting.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

FolderItem::FolderItem(const QString& path, int pathMode)
    : m_path(
          QDir::cleanPath(QFileInfo(pathMode == PathModeShell ? ShellQuoting::Unquote(path) : path)
                              .absoluteFilePath())) {}

namespace {
// The bundle's names were given on a file system that ignores case; the user's folders tell case
// apart, and a name there that differs in case belongs to someone else.
bool InsideTheBundle(const QString& path) {
    const QString bundle = QDir::cleanPath(MainBundle::ResourcePath() + QStringLiteral("/.."));
    return path == bundle || path.startsWith(bundle + QLatin1Char('/'));
}
} // namespace

FolderItem FolderItem::Child(const QString& name, bool /*followAliases*/) const {
    const QDir folder(m_path);
    QString chosen = name;
    if (!QFileInfo::exists(folder.filePath(name)) && InsideTheBundle(m_path)) {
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
