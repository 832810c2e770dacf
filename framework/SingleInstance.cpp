#include "framework/SingleInstance.h"

#include "framework/ExactPath.h"
#include "framework/Logging.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray kRaise = "raise\n";
const QByteArray kDone = "done\n";

// A folder only this user can enter; anything else (a link, another owner, open to others)
// could let someone else take or fake the running copy.
bool IsPrivateFolder(const QString& path) {
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}
} // namespace

SingleInstance::SingleInstance(const QString& identifier, QObject* parent)
    : QObject(parent) {
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return;
    m_lockPath = QDir(folder).filePath(identifier + QStringLiteral(".lock"));
    m_socketPath = QDir(folder).filePath(identifier);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::RuntimeFolder() {
    if (const auto runtime = ExactPath::FromEnvironment("XDG_RUNTIME_DIR");
        runtime && IsPrivateFolder(*runtime))
        return *runtime;
    const QString fallback =
        QDir::tempPath() + QStringLiteral("/runtime-%1").arg(static_cast<qulonglong>(::getuid()));
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    return IsPrivateFolder(fallback) ? fallback : QString();
}

SingleInstance::Outcome SingleInstance::Claim() {
    if (m_lock && m_lock->isLocked())
        return Outcome::First;
    if (m_lockPath.isEmpty()) {
        qCWarning(LIRAMOND_LOG)
            << "No private runtime folder: another copy may run at the same time";
        return Outcome::First;
    }
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // Only a lock whose process has ended is stale, however old it is.
    m_lock->setStaleLockTime(0);
    // The holder may be starting (not listening yet) or ending (about to let go): try a while.
    const QDeadlineTimer deadline(5000);
    do {
        if (m_lock->tryLock(0)) {
            Listen();
            return Outcome::First;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            qCWarning(LIRAMOND_LOG)
                << "Cannot lock" << m_lockPath << "- another copy may run at the same time";
            return Outcome::First;
        }
        if (AskTheOther())
            return Outcome::OtherRaised;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return Outcome::OtherSilent;
}

qint64 SingleInstance::OtherProcess() const {
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_lock)
        m_lock->getLockInfo(&pid, &host, &application);
    return pid;
}

bool SingleInstance::AskTheOther() {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(1000))
        return false;
    // The answer comes once the other copy has brought its window forward; a copy that is busy
    // has the request all the same.
    socket.waitForReadyRead(3000);
    return true;
}

void SingleInstance::Listen() {
    // The lock is ours, so a socket left there belongs to a copy that has ended.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(LIRAMOND_LOG) << "Cannot listen on" << m_socketPath << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            socket->setReadBufferSize(64);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->bytesAvailable() < kRaise.size())
                    return;
                const bool raise = socket->read(kRaise.size()) == kRaise;
                socket->readAll();
                if (raise)
                    emit ActivationRequested();
                socket->write(kDone);
                socket->disconnectFromServer();
            });
        }
    });
}
