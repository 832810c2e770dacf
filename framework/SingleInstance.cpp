#include "framework/SingleInstance.h"

#include "framework/Logging.h"
#include "framework/RaiseSocket.h"

#include <QCryptographicHash>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/un.h>

namespace {
// The holder may be starting (not listening yet), ending (about to let go) or busy for a moment.
constexpr int kPatienceMs = 5000;
constexpr int kRetryMs = 50;
// The lock file and the socket stay when the runtime folder is cleaned up periodically.
constexpr mode_t kKeptPrivate = S_ISVTX | S_IRUSR | S_IWUSR;

// What is left of a socket address once "/proc/self/fd/<n>/" is in front: an identifier too
// long for it names the socket by its digest.
QByteArray SocketName(const QByteArray& identifier) {
    constexpr qsizetype kRoom = sizeof(sockaddr_un::sun_path) - 1 - sizeof("/proc/self/fd//") - 10;
    if (identifier.size() <= kRoom)
        return identifier;
    return QCryptographicHash::hash(identifier, QCryptographicHash::Sha1).toHex();
}

struct flock WholeFile() {
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return whole;
}

// The process that holds the lock: none when it is free, 0 when the system cannot name it.
std::optional<qint64> Holder(int lock) {
    struct flock probe = WholeFile();
    if (::fcntl(lock, F_GETLK, &probe) != 0)
        return 0;
    if (probe.l_type == F_UNLCK)
        return std::nullopt;
    return std::max<qint64>(probe.l_pid, 0);
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

SingleInstance::SingleInstance(const QString& identifier, QObject* parent)
    : QObject(parent)
    , m_lockName(QFile::encodeName(identifier) + ".lock")
    , m_socketName(SocketName(QFile::encodeName(identifier))) {}

SingleInstance::~SingleInstance() {
    StopListening();
    m_lock.Reset();
}

SingleInstance::Outcome SingleInstance::Claim() {
    if (m_lock)
        return Outcome::First;
    m_folder = PrivateFolder::ForRuntime();
    if (!m_folder.IsOpen()) {
        m_problem = m_folder.Problem();
        return Outcome::Unusable;
    }
    UniqueFd lock = OpenLockFile();
    if (!lock)
        return Outcome::Unusable;
    const QDeadlineTimer deadline(kPatienceMs);
    for (;;) {
        const struct flock whole = WholeFile();
        if (::fcntl(lock.Get(), F_SETLK, &whole) == 0) {
            m_lock = std::move(lock);
            Listen();
            return Outcome::First;
        }
        if (errno != EACCES && errno != EAGAIN) {
            m_problem = QStringLiteral("The lock file %1 cannot be locked: %2.")
                            .arg(LockPath(), SystemError(errno));
            return Outcome::Unusable;
        }
        const auto holder = Holder(lock.Get());
        if (!holder)
            continue; // let go just now
        if (AskToRaise(m_folder.ShortPath(m_socketName), deadline) == RaiseAnswer::Raised)
            return Outcome::OtherRaised;
        if (deadline.hasExpired()) {
            m_otherProcess = *holder;
            return Outcome::OtherSilent;
        }
        QThread::msleep(
            static_cast<unsigned long>(std::clamp<qint64>(deadline.remainingTime(), 0, kRetryMs)));
    }
}

// Whatever a killed copy, a tool or a hand left at the lock's path: a regular file is used as
// it is, whatever it holds.
UniqueFd SingleInstance::OpenLockFile() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!ClearLockPath())
            return {};
        UniqueFd lock(::openat(m_folder.Fd(), m_lockName.constData(),
                               O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                               kKeptPrivate));
        const int error = errno;
        struct stat opened = {};
        if (lock && ::fstat(lock.Get(), &opened) == 0 && S_ISREG(opened.st_mode)) {
            // Also when a strict umask took the owner's writing away.
            ::fchmod(lock.Get(), kKeptPrivate);
            return lock;
        }
        // A file of the user's made read-only: locking needs it writable.
        if (!lock && error == EACCES &&
            ::fchmodat(m_folder.Fd(), m_lockName.constData(), kKeptPrivate, 0) == 0)
            continue;
        if (!lock) {
            m_problem = QStringLiteral("The lock file %1 cannot be opened: %2.")
                            .arg(LockPath(), SystemError(error));
            return {};
        }
    }
    m_problem = QStringLiteral("The lock file %1 keeps changing.").arg(LockPath());
    return {};
}

// Only this user can make anything in the folder, so an item other than a file at the lock's
// path is a leftover: a link, a socket or an empty folder is removed. A folder that holds
// something is not the program's to remove.
bool SingleInstance::ClearLockPath() {
    struct stat item = {};
    if (::fstatat(m_folder.Fd(), m_lockName.constData(), &item, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISREG(item.st_mode))
        return true;
    const bool folder = S_ISDIR(item.st_mode);
    if (::unlinkat(m_folder.Fd(), m_lockName.constData(), folder ? AT_REMOVEDIR : 0) == 0 ||
        errno == ENOENT)
        return true;
    m_problem = folder ? QStringLiteral("A folder that is not empty is in the place of the lock "
                                        "file %1; remove or rename it.")
                             .arg(LockPath())
                       : QStringLiteral("Something that is not a file is in the place of the "
                                        "lock file %1 and cannot be removed: %2.")
                             .arg(LockPath(), SystemError(errno));
    return false;
}

void SingleInstance::Listen() {
    // The lock is ours, so what is at the socket's name belongs to no running copy: a socket
    // left by a copy that was killed, a listener of another kind, an empty folder.
    if (::unlinkat(m_folder.Fd(), m_socketName.constData(), 0) != 0 && errno == EISDIR)
        ::unlinkat(m_folder.Fd(), m_socketName.constData(), AT_REMOVEDIR);
    m_server = RaiseServer::Listen(m_folder.ShortPath(m_socketName), this);
    if (!m_server) {
        qCWarning(LIRAMOND_LOG) << "Cannot listen on" << m_folder.FilePath(m_socketName)
                                << SystemError(errno);
        return;
    }
    ::fchmodat(m_folder.Fd(), m_socketName.constData(), kKeptPrivate, 0);
    connect(m_server, &RaiseServer::RaiseRequested, this, &SingleInstance::ActivationRequested);
    // For a person who looks, once the socket listens; only the kernel's lock decides.
    const QByteArray pid = QByteArray::number(::getpid()) + '\n';
    if (::ftruncate(m_lock.Get(), 0) != 0 ||
        ::pwrite(m_lock.Get(), pid.constData(), pid.size(), 0) != pid.size())
        qCWarning(LIRAMOND_LOG) << "Cannot write" << LockPath() << SystemError(errno);
}

void SingleInstance::StopListening() {
    if (!m_server)
        return;
    delete m_server;
    m_server = nullptr;
    ::unlinkat(m_folder.Fd(), m_socketName.constData(), 0);
}
