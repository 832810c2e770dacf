#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// One running copy per user: a lock file and a local socket named after the bundle identifier
// in the user's runtime folder. A copy that crashed or was killed leaves a stale lock, which the
// next start takes over with the socket.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        First,       // this is the one running copy
        OtherRaised, // another copy runs and was asked to come to the front
        OtherSilent, // another copy holds the lock but does not answer
    };

    explicit SingleInstance(const QString& identifier, QObject* parent = nullptr);
    ~SingleInstance() override;

    Outcome Claim();
    // The process that holds the lock, for a message when it does not answer.
    qint64 OtherProcess() const;
    // $XDG_RUNTIME_DIR when it is a private folder of the user's, else a private folder in /tmp.
    static QString RuntimeFolder();

signals:
    // Another start of the program asks this one to come to the front.
    void ActivationRequested();

private:
    bool AskTheOther();
    void Listen();

    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
