#include "framework/FolderItem.h"

#include "framework/MainBundle.h"
#include "framework/ShellQuoting.h"
#include "framework/SystemFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringBuilder>
#include <QUrl>

namespace {
// Whether QDir::cleanPath(QFileInfo(path).absoluteFilePath()) would give the path back as it is:
// it begins at the root and has no empty, "." or ".." name in it. Checking costs less than
// building the file information, and most paths given are already so.
bool IsCleanAbsolute(QStringView path) {
    if (!path.startsWith(u'/'))
        return false;
    if (path.size() == 1)
        return true;
    const QChar* const end = path.end();
    const QChar* name = path.begin() + 1;
    for (const QChar* at = name;; ++at) {
        if (at != end && *at != u'/')
            continue;
        const qsizetype length = at - name;
        if (length == 0 || (name[0] == u'.' && (length == 1 || (length == 2 && name[1] == u'.'))))
            return false;
        if (at == end)
            return true;
        name = at + 1;
    }
}

QString AbsoluteCleanPath(const QString& path) {
    if (IsCleanAbsolute(path))
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

FolderItem::FolderItem(const QString& path, int pathMode)
    : m_path(AbsoluteCleanPath(pathMode == PathModeShell ? ShellQuoting::Unquote(path) : path)) {}

namespace {
// The bundle's names were given on a file system that ignores case; the user's folders tell case
// apart, and a name there that differs in case belongs to someone else.
bool InsideTheBundle(const QString& path) {
    const QString bundle = QDir::cleanPath(MainBundle::ResourcePath() + QStringLiteral("/.."));
    return path == bundle || path.startsWith(bundle + QLatin1Char('/'));
}

// The path of the entry of that name, as QDir(folder).filePath(name) gives it, without building
// a QDir for a plain name.
QString EntryPath(const QString& folder, const QString& name) {
    if (folder.isEmpty() || name.isEmpty() || name.startsWith(u'/') || name.contains(u':'))
        return QDir(folder).filePath(name);
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder % QLatin1Char('/') % name;
}
} // namespace

FolderItem FolderItem::Child(const QString& name, bool /*followAliases*/) const {
    const QString path = EntryPath(m_path, name);
    // Whatever is at the exact name, a broken link too, is taken: the listing would find it among
    // the matches, and the name would stay. An lstat costs less than the file information.
    if (SystemFiles::IsThere(SystemFiles::Native(path)) || !InsideTheBundle(m_path))
        return FolderItem(path);
    const QStringList entries = QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    QStringList matches;
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            matches << entry;
    // Symbolic links are followed by the file system itself; the path keeps the name asked for.
    return FolderItem(matches.size() == 1 ? EntryPath(m_path, matches.first()) : path);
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
