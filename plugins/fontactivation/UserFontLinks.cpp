#include "plugins/fontactivation/UserFontLinks.h"

#include "framework/SpecialFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
QByteArray NameOf(const QString& fontFile) {
    return QFile::encodeName(fontFile.mid(fontFile.lastIndexOf(QLatin1Char('/')) + 1));
}

bool IsLink(int directory, const QByteArray& name) {
    struct stat status {};
    return fstatat(directory, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(status.st_mode);
}
} // namespace

UserFontLinks::UserFontLinks(const QString& bundleIdentifier) {
    const bool plainName =
        !bundleIdentifier.isEmpty() && !bundleIdentifier.contains(QLatin1Char('/')) &&
        bundleIdentifier != QLatin1String(".") && bundleIdentifier != QLatin1String("..");
    const Checked<FolderItem> data = SpecialFolder::ApplicationData();
    if (!plainName || !data)
        return;
    m_folder = QDir::cleanPath(data->NativePath() + QStringLiteral("/fonts/") + bundleIdentifier);
}

UserFontLinks::~UserFontLinks() {
    if (m_directory >= 0)
        ::close(m_directory);
}

int UserFontLinks::Directory() {
    if (m_directory < 0 && HasFolder())
        m_directory = ::open(QFile::encodeName(m_folder).constData(),
                             O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    return m_directory;
}

bool UserFontLinks::MakeFolder(bool* created) {
    *created = false;
    if (Directory() >= 0)
        return true;
    if (!HasFolder() || !QDir().mkpath(m_folder))
        return false;
    *created = true;
    return Directory() >= 0;
}

UserFontLinks::Linked UserFontLinks::Link(const QString& fontFile) {
    const QByteArray target = QFile::encodeName(QFileInfo(fontFile).absoluteFilePath());
    const QByteArray name = NameOf(fontFile);
    const int directory = Directory();
    if (directory < 0)
        return Linked::Failed;
    // Nothing there, as on most clicks: the link is made in one call, which never replaces.
    if (symlinkat(target.constData(), directory, name.constData()) == 0)
        return Linked::Made;
    if (errno != EEXIST)
        return Linked::Failed;
    char pointsTo[PATH_MAX];
    const ssize_t length = readlinkat(directory, name.constData(), pointsTo, sizeof pointsTo);
    if (length < 0)
        return errno == EINVAL ? Linked::InTheWay : Linked::Failed;
    if (QByteArray::fromRawData(pointsTo, length) == target)
        return Linked::AlreadyThere;
    return Replace(target, name);
}

// The new link is made under a hidden name (fontconfig skips names that begin with a dot), then
// swapped with the old entry in one step; the old one goes only when it is a link after all.
UserFontLinks::Linked UserFontLinks::Replace(const QByteArray& target, const QByteArray& name) {
    const int directory = m_directory;
    const QByteArray temporary = '.' + name + ".new-link";
    if (symlinkat(target.constData(), directory, temporary.constData()) != 0) {
        // One left by a copy that was killed at this step.
        if (errno != EEXIST || !IsLink(directory, temporary) ||
            unlinkat(directory, temporary.constData(), 0) != 0 ||
            symlinkat(target.constData(), directory, temporary.constData()) != 0)
            return Linked::Failed;
    }
    if (renameat2(directory, temporary.constData(), directory, name.constData(), RENAME_EXCHANGE) !=
        0) {
        // A file system that cannot swap, or the old entry gone meanwhile: a plain rename.
        const bool renamed =
            (errno == EINVAL || errno == ENOENT) &&
            renameat(directory, temporary.constData(), directory, name.constData()) == 0;
        if (!renamed)
            unlinkat(directory, temporary.constData(), 0);
        return renamed ? Linked::TakenOver : Linked::Failed;
    }
    if (IsLink(directory, temporary)) {
        unlinkat(directory, temporary.constData(), 0);
        return Linked::TakenOver;
    }
    // The user put something of their own there in the meantime: it goes back.
    renameat2(directory, temporary.constData(), directory, name.constData(), RENAME_EXCHANGE);
    unlinkat(directory, temporary.constData(), 0);
    return Linked::InTheWay;
}

UserFontLinks::Unlinked UserFontLinks::Unlink(const QString& fontFile) {
    const int directory = Directory();
    if (directory < 0)
        return errno == ENOENT ? Unlinked::NothingThere : Unlinked::Failed;
    const QByteArray name = NameOf(fontFile);
    struct stat status {};
    // Looked at without following it: only a link goes.
    if (fstatat(directory, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Unlinked::NothingThere : Unlinked::Failed;
    if (!S_ISLNK(status.st_mode))
        return Unlinked::NotALink;
    if (unlinkat(directory, name.constData(), 0) == 0)
        return Unlinked::Removed;
    return errno == ENOENT ? Unlinked::NothingThere : Unlinked::Failed;
}

bool UserFontLinks::AnyLink(const QStringList& fileNames) {
    const int directory = Directory();
    if (directory < 0)
        return false;
    for (const QString& name : fileNames)
        if (IsLink(directory, NameOf(name)))
            return true;
    return false;
}

bool UserFontLinks::RemoveFolderIfEmpty() {
    if (!HasFolder() || ::rmdir(QFile::encodeName(m_folder).constData()) != 0)
        return false; // fails on a folder with anything in it
    if (m_directory >= 0)
        ::close(std::exchange(m_directory, -1));
    return true;
}
