#include "framework/FolderItem.h"
#include "framework/Trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// A copy is made beside the destination under a hidden name and renamed into place once it is
// complete, so the destination never holds half a copy. An item already at the destination goes
// to the user's Trash once the copy is complete; when it cannot go there, nothing is replaced.

namespace {

struct CopyFailure {
    int code;
    QString message;
};

[[noreturn]] void Fail(int code, const QString& what) {
    if (code == 0)
        code = EIO;
    throw CopyFailure{
        code, QStringLiteral("%1: %2.").arg(what, QString::fromLocal8Bit(std::strerror(code)))};
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

bool IsThere(const QString& path) {
    struct stat info;
    return ::lstat(Native(path).constData(), &info) == 0;
}

// An unused hidden name beside the destination, short whatever the destination's name: any
// name that fits the folder leaves room for it.
QString PartialName(const QString& parent) {
    QString program = QCoreApplication::applicationName().toLower();
    program.removeIf([](QChar c) { return !c.isLetterOrNumber() || c.unicode() > 127; });
    program.truncate(16);
    if (program.isEmpty())
        program = QStringLiteral("copy");
    for (;;) {
        const QString path =
            QStringLiteral("%1/.%2-%3")
                .arg(parent, program)
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!IsThere(path))
            return path;
    }
}

void CopyFile(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        Fail(errno, QStringLiteral("Cannot read %1").arg(from));
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        Fail(errno, QStringLiteral("Cannot copy %1").arg(from));
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(block.data(), block.size());
        if (read < 0)
            Fail(errno, QStringLiteral("Cannot read %1").arg(from));
        if (read == 0)
            break;
        if (out.write(block.constData(), read) != read)
            Fail(errno, QStringLiteral("Cannot copy %1").arg(from));
    }
    // On disk before the rename that makes the copy visible.
    if (::fsync(out.handle()) != 0)
        Fail(errno, QStringLiteral("Cannot copy %1").arg(from));
    out.setPermissions(in.permissions());
}

// Failures name the source's items: the hidden copy's names mean nothing to the user.
// Links are followed: the copy holds the files themselves.
void CopyFolderContents(const QString& from, const QString& to) {
    // QDir lists an unreadable folder as empty; that must not pass for a complete copy.
    if (::access(Native(from).constData(), R_OK | X_OK) != 0)
        Fail(errno, QStringLiteral("Cannot read %1").arg(from));
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (::mkdir(Native(target).constData(), 0777) != 0)
                Fail(errno, QStringLiteral("Cannot copy %1").arg(entry.filePath()));
            CopyFolderContents(entry.filePath(), target);
        } else if (entry.isFile()) {
            CopyFile(entry.filePath(), target);
        } else {
            Fail(entry.exists() ? ENOTSUP : ENOENT,
                 QStringLiteral("Cannot copy %1").arg(entry.filePath()));
        }
    }
}

void RemoveItem(const QString& path) {
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// Moves the finished copy to the destination; what is there goes to the Trash first.
void PutInPlace(const QString& copy, const QString& destination) {
    if (!IsThere(destination)) {
        if (::rename(Native(copy).constData(), Native(destination).constData()) != 0)
            Fail(errno, QStringLiteral("Cannot create %1").arg(destination));
        return;
    }
    Trash::Failure failure;
    const std::optional<Trash::Trashed> trashed = Trash::MoveToTrash(destination, failure);
    if (!trashed)
        Fail(failure.code, QStringLiteral("%1 was not replaced, as it could not be moved to the "
                                          "Trash. %2")
                               .arg(destination, failure.reason));
    if (::rename(Native(copy).constData(), Native(destination).constData()) != 0) {
        const int code = errno;
        if (!Trash::PutBack(*trashed, destination))
            Fail(code, QStringLiteral("Cannot replace %1; what was there is in the Trash at %2")
                           .arg(destination, trashed->itemPath));
        Fail(code, QStringLiteral("Cannot replace %1").arg(destination));
    }
}

void Copy(const QString& source, const QString& destination) {
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        Fail(ENOENT, QStringLiteral("Cannot copy %1").arg(source));
    const QFileInfo destinationInfo(destination);
    const QString name = destinationInfo.fileName();
    if (name.isEmpty())
        Fail(EINVAL, QStringLiteral("Cannot replace %1").arg(destination));
    const QString parent = destinationInfo.absolutePath();

    // Compared by their real places; the destination's own name is not resolved, as a link there
    // is replaced, not what it points to.
    const QString realParent = QFileInfo(parent).canonicalFilePath();
    const QString realSource = sourceInfo.canonicalFilePath();
    if (!realParent.isEmpty()) {
        const QString realDestination = QDir(realParent).filePath(name);
        if (realDestination == realSource ||
            realDestination.startsWith(realSource + QLatin1Char('/')))
            Fail(EINVAL, QStringLiteral("%1 lies inside %2, the item being copied")
                             .arg(destination, source));
        if (realSource.startsWith(realDestination + QLatin1Char('/')))
            Fail(EINVAL, QStringLiteral("Replacing %1 would remove %2, the item being copied")
                             .arg(destination, source));
    }
    if (Trash::HoldsHomeFolder(destination))
        Fail(EPERM,
             QStringLiteral("%1 holds the home folder and is never replaced").arg(destination));

    const QString partial = PartialName(parent);
    try {
        if (sourceInfo.isDir()) {
            if (::mkdir(Native(partial).constData(), 0777) != 0)
                Fail(errno, QStringLiteral("Cannot write in %1").arg(parent));
            CopyFolderContents(source, partial);
        } else {
            CopyFile(source, partial);
        }
        PutInPlace(partial, destination);
    } catch (const CopyFailure&) {
        RemoveItem(partial);
        throw;
    }
}

} // namespace

void FolderItem::CopyFileTo(const FolderItem& destination) {
    m_lastErrorCode = 0;
    m_lastErrorMessage.clear();
    try {
        Copy(m_path, destination.m_path);
    } catch (const CopyFailure& failure) {
        m_lastErrorCode = failure.code;
        m_lastErrorMessage = failure.message;
    }
}
