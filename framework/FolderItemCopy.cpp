#include "framework/FolderItem.h"
#include "framework/QuitSignals.h"
#include "framework/SystemFiles.h"
#include "framework/Trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// A copy is made beside the destination under a hidden name and renamed into place once it is
// complete, so the destination never holds half a copy. An item already at the destination goes
// to the user's Trash once the copy is complete; when it cannot go there, nothing is replaced.
// A quit signal stops the copy, which then removes what it made; once the copy goes into place,
// the quit waits until it is there.

namespace {

using SystemFiles::IsThere;
using SystemFiles::Native;
using SystemFiles::RenameNoReplace;

struct CopyFailure {
    int code;
    QString message;
};

// Every caller reads errno into a local first: building the message may change it.
[[noreturn]] void Fail(int code, const QString& what) {
    if (code == 0)
        code = EIO;
    throw CopyFailure{
        code, QStringLiteral("%1: %2.").arg(what, QString::fromLocal8Bit(std::strerror(code)))};
}

std::function<void(FolderItem::CopyStep)>& StepHook() {
    static std::function<void(FolderItem::CopyStep)> hook;
    return hook;
}

void Reached(FolderItem::CopyStep step) {
    if (StepHook())
        StepHook()(step);
}

// The program is ending on a signal: the copy stops and what it made goes.
void StopIfQuitting() {
    if (QuitSignals::Pending())
        throw CopyFailure{ECANCELED, QStringLiteral("The copy was stopped, as the program is "
                                                    "quitting.")};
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
        if (!IsThere(Native(path)))
            return path;
    }
}

// A file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes it now, so that a failure to write at the close is seen.
    bool Close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

void CopyFile(const QString& from, const QString& to) {
    StopIfQuitting();
    const Descriptor in(::open(Native(from).constData(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (in.get() < 0 || ::fstat(in.get(), &info) != 0) {
        const int code = errno;
        Fail(code, QStringLiteral("Cannot read %1").arg(from));
    }
    Descriptor out(::open(Native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0) {
        const int code = errno;
        Fail(code, QStringLiteral("Cannot copy %1").arg(from));
    }
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t size = ::read(in.get(), block.data(), size_t(block.size()));
        if (size < 0 && errno == EINTR)
            continue;
        if (size < 0) {
            const int code = errno;
            Fail(code, QStringLiteral("Cannot read %1").arg(from));
        }
        if (size == 0)
            break;
        if (!SystemFiles::WriteAll(out.get(), block.constData(), size)) {
            const int code = errno;
            Fail(code, QStringLiteral("Cannot copy %1").arg(from));
        }
        Reached(FolderItem::CopyStep::BlockCopied);
        StopIfQuitting();
    }
    // On disk before the rename that makes the copy visible.
    if (::fchmod(out.get(), info.st_mode & 0777) != 0 || ::fsync(out.get()) != 0 || !out.Close()) {
        const int code = errno;
        Fail(code, QStringLiteral("Cannot copy %1").arg(from));
    }
    Reached(FolderItem::CopyStep::FileCopied);
}

// Failures name the source's items: the hidden copy's names mean nothing to the user.
// Links are followed: the copy holds the files themselves.
void CopyFolderContents(const QString& from, const QString& to) {
    // QDir lists an unreadable folder as empty; that must not pass for a complete copy.
    if (::access(Native(from).constData(), R_OK | X_OK) != 0) {
        const int code = errno;
        Fail(code, QStringLiteral("Cannot read %1").arg(from));
    }
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        StopIfQuitting();
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (::mkdir(Native(target).constData(), 0777) != 0) {
                const int code = errno;
                Fail(code, QStringLiteral("Cannot copy %1").arg(entry.filePath()));
            }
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

// Moves the finished copy to the destination, never over an item: what is there, even when it
// came after the user was asked, goes to the Trash first.
void PutInPlace(const QString& copy, const QString& destination) {
    if (RenameNoReplace(Native(copy), Native(destination)))
        return;
    if (const int code = errno; code != EEXIST)
        Fail(code, QStringLiteral("Cannot create %1").arg(destination));
    Trash::Failure failure;
    const std::optional<Trash::Trashed> trashed = Trash::MoveToTrash(
        destination, failure, [] { Reached(FolderItem::CopyStep::TrashInfoMade); });
    if (!trashed)
        Fail(failure.code, QStringLiteral("%1 was not replaced, as it could not be moved to the "
                                          "Trash. %2")
                               .arg(destination, failure.reason));
    Reached(FolderItem::CopyStep::MovedToTrash);
    if (!RenameNoReplace(Native(copy), Native(destination))) {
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

    StopIfQuitting();
    const QString partial = PartialName(parent);
    // A quit waits while the copy stops and removes itself, or goes into place: the Trash and
    // the destination are never left half-way. The copy stops at the next block; so a slow
    // medium delays the quit by one block's write at most, within the signal watchdog's bound.
    const QuitSignals::Hold hold;
    try {
        if (sourceInfo.isDir()) {
            if (::mkdir(Native(partial).constData(), 0777) != 0) {
                const int code = errno;
                Fail(code, QStringLiteral("Cannot write in %1").arg(parent));
            }
            CopyFolderContents(source, partial);
        } else {
            CopyFile(source, partial);
        }
        StopIfQuitting();
        PutInPlace(partial, destination);
    } catch (const CopyFailure&) {
        RemoveItem(partial);
        throw;
    }
}

} // namespace

void FolderItem::SetCopyStepHook(std::function<void(CopyStep)> hook) {
    StepHook() = std::move(hook);
}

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
