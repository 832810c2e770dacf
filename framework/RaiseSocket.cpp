/*
 * Both ends of the raise request over a non-blocking local stream socket. Listen binds and
 * listens, and AcceptAll takes every waiting connection from a peer of the same uid and hands it
 * to a Connection. A Connection gathers the request piece by piece, runs the callback that emits
 * RaiseRequested, writes the answer and deletes itself, or deletes itself after kConnectionLifeMs.
 * AskToRaise is the asking side: it connects, checks the peer's uid, sends the request and polls
 * for the full answer until the deadline.
 */
#include "framework/RaiseSocket.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {
const QByteArray kRaise = "raise\n";
const QByteArray kDone = "done\n";
constexpr int kBacklog = 16;
// A start asks at once and waits a few seconds at most: a connection that lingers is dropped.
constexpr int kConnectionLifeMs = 10000;

bool ToAddress(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // A path of sizeof sun_path bytes or more is refused, so at least one zero byte of the zeroed
    // address always follows the copied path.
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), path.size());
    return true;
}

UniqueFd NewSocket() {
    return UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

bool PeerIsThisUser(int fd) {
    ucred peer = {};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the uid of the process at the other end; a failed query counts as another
    // user.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// One start's request, read as it comes without ever blocking the event loop, then answered.
class Connection : public QObject {
public:
    Connection(UniqueFd fd, std::function<void()> onRequest, QObject* parent)
        : QObject(parent)
        , m_fd(std::move(fd))
        , m_notifier(m_fd.Get(), QSocketNotifier::Read)
        , m_onRequest(std::move(onRequest)) {
        connect(&m_notifier, &QSocketNotifier::activated, this, &Connection::Read);
        QTimer::singleShot(kConnectionLifeMs, this, &QObject::deleteLater);
    }

private:
    void Read() {
        char buffer[8];
        // It asks only for the bytes still missing from kRaise, so nothing past the request is
        // taken, and the 8-byte buffer always holds the six bytes of kRaise.
        const ssize_t got = ::recv(m_fd.Get(), buffer, kRaise.size() - m_received.size(), 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0)
            m_received.append(buffer, got);
        // An end of stream, an error or a byte that strays from kRaise drops the connection at
        // once: "rai" waits for more, "rx" is dropped.
        if (got <= 0 || !kRaise.startsWith(m_received)) {
            m_notifier.setEnabled(false);
            deleteLater();
            return;
        }
        if (m_received.size() < kRaise.size())
            return;
        // Reading stops before the handler runs, so input arriving while it runs cannot enter Read
        // again.
        m_notifier.setEnabled(false);
        // If running the handler destroyed this object, nothing more of it is touched.
        const QPointer<Connection> alive(this);
        m_onRequest();
        if (!alive)
            return;
        // The asking start may be gone already: no SIGPIPE, no waiting.
        ::send(m_fd.Get(), kDone.constData(), kDone.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        deleteLater();
    }

    UniqueFd m_fd;
    QSocketNotifier m_notifier; // goes before the socket is closed
    std::function<void()> m_onRequest;
    QByteArray m_received;
};
} // namespace

RaiseServer* RaiseServer::Listen(const QByteArray& path, QObject* parent) {
    sockaddr_un address;
    if (!ToAddress(path, address))
        return nullptr;
    UniqueFd listening = NewSocket();
    if (!listening ||
        ::bind(listening.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening.Get(), kBacklog) != 0)
        return nullptr;
    return new RaiseServer(std::move(listening), parent);
}

RaiseServer::RaiseServer(UniqueFd listening, QObject* parent)
    : QObject(parent)
    , m_listening(std::move(listening))
    , m_notifier(m_listening.Get(), QSocketNotifier::Read) {
    connect(&m_notifier, &QSocketNotifier::activated, this, &RaiseServer::AcceptAll);
}

void RaiseServer::AcceptAll() {
    for (;;) {
        UniqueFd connection(
            ::accept4(m_listening.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        // EINTR and ECONNABORTED try again; EAGAIN (nothing left in the backlog) or any other
        // error ends this round until the notifier fires again.
        if (!connection) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // A peer of another uid gets no Connection and no answer.
        if (PeerIsThisUser(connection.Get()))
            new Connection(
                std::move(connection), [this] { emit RaiseRequested(); }, this);
    }
}

RaiseAnswer AskToRaise(const QByteArray& path, const QDeadlineTimer& deadline) {
    sockaddr_un address;
    UniqueFd fd = NewSocket();
    // A full backlog (EAGAIN) is a copy that has not come round to it yet: asked again later.
    if (!fd || !ToAddress(path, address) ||
        ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !PeerIsThisUser(fd.Get()) ||
        ::send(fd.Get(), kRaise.constData(), kRaise.size(), MSG_NOSIGNAL) != kRaise.size())
        return RaiseAnswer::Absent;
    QByteArray answer;
    while (answer.size() < kDone.size()) {
        pollfd ready{fd.Get(), POLLIN, 0};
        // remainingTime is -1 for a deadline that never expires, so min gives -1 and poll waits
        // without limit; otherwise each wait is capped at 60 s.
        const qint64 remaining = std::min<qint64>(deadline.remainingTime(), 60000);
        const int polled = ::poll(&ready, 1, static_cast<int>(remaining));
        if (polled == 0)
            return RaiseAnswer::Silent;
        char buffer[8];
        // A poll error is treated like a failed read with poll's errno, so EINTR loops back to
        // poll again.
        const ssize_t got =
            polled > 0 ? ::recv(fd.Get(), buffer, kDone.size() - answer.size(), 0) : -1;
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return RaiseAnswer::Absent;
        answer.append(buffer, got);
    }
    // At most kDone's length is read, so only exactly "done\n" counts as Raised; any other text of
    // that length is Absent.
    return answer == kDone ? RaiseAnswer::Raised : RaiseAnswer::Absent;
}
