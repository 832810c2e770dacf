#pragma once

#include "framework/PrivateFolder.h"
#include "framework/UniqueFd.h"

#include <QObject>
#include <QString>

class RaiseServer;

// One running copy per user: a lock file and a local socket named after the bundle identifier
// in the user's runtime folder (PrivateFolder::ForRuntime). The lock is the kernel's record lock
// on the file: it is held while the copy's process lives and let go by the kernel however that
// process ends, so what the file holds never matters. Such a lock belongs to the process and is
// dropped when it closes any descriptor of the file: nothing else in the process opens it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        First,       // this is the one running copy
        OtherRaised, // another copy runs and came to the front
        OtherSilent, // another copy holds the lock but does not answer
        Unusable,    // no lock can be had here: Problem() says why
    };

    explicit SingleInstance(const QString& identifier, QObject* parent = nullptr);
    // Stops listening and removes the socket before it lets go of the lock: a copy that starts
    // as soon as the lock is free makes a socket of its own, which must stay.
    ~SingleInstance() override;

    Outcome Claim();
    // The live process that holds the lock; 0 when the system cannot name it (another PID
    // namespace).
    qint64 OtherProcess() const { return m_otherProcess; }
    QString LockPath() const { return m_folder.FilePath(m_lockName); }
    QString Problem() const { return m_problem; }

signals:
    // Another start of the program asks this one to come to the front.
    void ActivationRequested();

private:
    UniqueFd OpenLockFile();
    bool ClearLockPath();
    void Listen();
    void StopListening();

    QByteArray m_lockName;
    QByteArray m_socketName;
    PrivateFolder m_folder;
    UniqueFd m_lock;
    RaiseServer* m_server = nullptr;
    qint64 m_otherProcess = 0;
    QString m_problem;
};
