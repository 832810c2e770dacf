#pragma once

#include "framework/UniqueFd.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QSocketNotifier>

// The running copy's local socket. Another start connects, sends "raise\n" and waits for
// "done\n", which comes once the running copy has brought itself to the front. Each side
// talks only to a process of the same user.
class RaiseServer : public QObject {
    Q_OBJECT
public:
    // Listens on a new socket bound at the address (a file that must not exist yet); none when
    // that fails, with errno saying why.
    static RaiseServer* Listen(const QByteArray& address, QObject* parent);

signals:
    void RaiseRequested();

private:
    RaiseServer(UniqueFd listening, QObject* parent);
    void AcceptAll();

    UniqueFd m_listening;
    QSocketNotifier m_notifier; // goes before the socket is closed
};

enum class RaiseAnswer {
    Raised, // the running copy came to the front
    Silent, // it took the request but did not answer before the deadline
    Absent, // no process of the user's listens there, or it closed without answering
};
RaiseAnswer AskToRaise(const QByteArray& address, const QDeadlineTimer& deadline);
