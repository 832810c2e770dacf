/*
 * Moves an item into a Trash under the application data folder. MoveToTrash makes the missing
 * folders for the owner alone. For each candidate name it first claims the information file
 * exclusively, writes it and syncs it to disk, and only then renames the item without replacing
 * anything. Any failure after the claim removes the information file again. PutBack reverses a
 * move. HoldsHomeFolder tells whether a path is the root folder, the home folder, or one of its
 * ancestors.
 */
#include "framework/Trash.h"

#include "framework/SpecialFolder.h"
#include "framework/SystemFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using SystemFiles::IsThere;
using SystemFiles::Native;
using SystemFiles::RenameNoReplace;

// Every missing folder of the path, made for the owner alone; errno says why when it fails.
bool MakePath(const QString& path) {
    struct stat info;
    // stat follows links, so a link to a folder counts as the folder.
    if (::stat(Native(path).constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    // Only a missing entry is built; any other error returns with errno left as stat set it.
    if (errno != ENOENT)
        return false;
    const QString parent = QFileInfo(path).path();
    // At the root, QFileInfo("/").path() is "/" itself, which stops the recursion.
    if (parent != path && !MakePath(parent))
        return false;
    // EEXIST is accepted because another process may make the folder between the stat and the
    // mkdir.
    return ::mkdir(Native(path).constData(), 0700) == 0 || errno == EEXIST;
}

// The folder, made for the owner alone when it is missing; anything else in its place fails.
bool MakeFolder(const QString& path, Trash::Failure& failure) {
    // mkdir comes first, with the check after it, so no gap lies between checking and making.
    if (::mkdir(Native(path).constData(), 0700) == 0)
        return true;
    int code = errno;
    struct stat info;
    if (code == EEXIST) {
        if (::stat(Native(path).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            return true;
        code = ENOTDIR;
    }
    failure = {code, QStringLiteral("Cannot make the Trash folder %1").arg(path)};
    return false;
}

// The name the item gets in the Trash: its own, shortened where its information file's name
// would pass the file system's limit, and numbered when taken.
QString TrashName(const QString& name, int counter) {
    const QString suffix = counter == 0 ? QString() : QStringLiteral(".%1").arg(counter);
    // The room is counted in Native bytes. With a NAME_MAX of 255 and counter 3, ".3.trashinfo"
    // takes 12 bytes, which leaves 243 for the base.
    const qsizetype room = NAME_MAX - Native(suffix + QStringLiteral(".trashinfo")).size();
    QString base = name;
    while (Native(base).size() > room)
        base.chop(base.size() >= 2 && base.back().isLowSurrogate() ? 2 : 1);
    return base + suffix;
}

QByteArray Information(const QString& path) {
    // Slashes stay literal while other bytes are percent-encoded; the date is local time with no
    // zone.
    return "[Trash Info]\nPath=" + Native(path).toPercentEncoding("/") + "\nDeletionDate=" +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toUtf8() +
           '\n';
}

bool WriteAll(int fd, const QByteArray& bytes) {
    // fsync makes sure the information file is on disk before the item is moved.
    return SystemFiles::WriteAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
}

QString CanonicalHome(const QString& home) {
    // An empty home stays empty and is skipped by the comparison loop.
    return home.isEmpty() ? QString() : QFileInfo(home).canonicalFilePath();
}

} // namespace

namespace Trash {

std::optional<Trashed> MoveToTrash(const QString& path, Failure& failure,
                                   const std::function<void()>& infoMade) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!IsThere(Native(absolute))) {
        failure = {ENOENT, QStringLiteral("Cannot find %1").arg(absolute)};
        return std::nullopt;
    }
    const Checked<FolderItem> data = SpecialFolder::ApplicationData();
    if (!data) {
        failure = {ENOENT, QStringLiteral("There is no folder for the user's data")};
        return std::nullopt;
    }
    const QString trash = data->NativePath() + QStringLiteral("/Trash");
    const QString files = trash + QStringLiteral("/files");
    const QString info = trash + QStringLiteral("/info");
    // errno is read right after MakePath fails, before any other call can change it.
    if (!MakePath(data->NativePath())) {
        failure = {errno, QStringLiteral("Cannot make the folder %1").arg(data->NativePath())};
        return std::nullopt;
    }
    if (!MakeFolder(trash, failure) || !MakeFolder(files, failure) || !MakeFolder(info, failure))
        return std::nullopt;

    // The information file comes first, made exclusively, so two trashings never share a name.
    const QString name = QFileInfo(absolute).fileName();
    // The counter is bounded, so a Trash full of taken names ends with a failure instead of
    // looping for ever.
    for (int counter = 0; counter < 10000; ++counter) {
        const QString trashName = TrashName(name, counter);
        const Trashed trashed{files + QLatin1Char('/') + trashName,
                              info + QLatin1Char('/') + trashName + QStringLiteral(".trashinfo")};
        // An item already under this name with no information file still blocks the name.
        if (IsThere(Native(trashed.itemPath)))
            continue;
        const int fd = ::open(Native(trashed.infoPath).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            failure = {errno, QStringLiteral("Cannot write in the Trash folder %1").arg(info)};
            return std::nullopt;
        }
        if (infoMade)
            infoMade();
        const bool written = WriteAll(fd, Information(absolute));
        // errno is saved before close, which could overwrite it.
        const int writeError = errno;
        ::close(fd);
        if (!written) {
            ::unlink(Native(trashed.infoPath).constData());
            failure = {writeError, QStringLiteral("Cannot write in the Trash folder %1").arg(info)};
            return std::nullopt;
        }
        // A rename can still hit EEXIST if an item appeared after the check; the claimed
        // information file is then dropped and the next counter is tried.
        if (!RenameNoReplace(Native(absolute), Native(trashed.itemPath))) {
            const int code = errno;
            ::unlink(Native(trashed.infoPath).constData());
            if (code == EEXIST)
                continue;
            failure = {code, code == EXDEV ? QStringLiteral("%1 lies on another device than the "
                                                            "Trash folder %2")
                                                 .arg(absolute, trash)
                                           : QStringLiteral("Cannot move %1 into the Trash "
                                                            "folder %2")
                                                 .arg(absolute, trash)};
            return std::nullopt;
        }
        return trashed;
    }
    failure = {EEXIST,
               QStringLiteral("The Trash folder %1 has no free name for %2").arg(files, name)};
    return std::nullopt;
}

bool PutBack(const Trashed& trashed, const QString& path) {
    // The rename fails if anything already lies at the path; the information file is then kept,
    // and the item stays in the Trash.
    if (!RenameNoReplace(Native(trashed.itemPath), Native(path)))
        return false;
    ::unlink(Native(trashed.infoPath).constData());
    return true;
}

bool HoldsHomeFolder(const QString& path) {
    struct stat info;
    // lstat does not follow links, so a link is refused even when it points at the home folder.
    if (::lstat(Native(path).constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return false;
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return false;
    if (real == QLatin1String("/"))
        return true;
    // $HOME and the account's own home folder, should they differ.
    const passwd* account = ::getpwuid(::getuid());
    const QStringList homes = {
        CanonicalHome(QDir::homePath()),
        CanonicalHome(account ? QFile::decodeName(account->pw_dir) : QString())};
    for (const QString& home : homes)
        if (!home.isEmpty() && (home == real || home.startsWith(real + QLatin1Char('/'))))
            return true;
    return false;
}

} // namespace Trash
