#include "Runtime.h"
#include "TestEnvironment.h"

#include <QProcess>
#include <QtTest>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
const QString kStateFolder = QStringLiteral("/example.tessilon.liramond");

QString StateFolder() {
    return TestEnvironment::DataHome() + kStateFolder;
}
QString StateFile() {
    return StateFolder() + "/activated.txt";
}

QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void Write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Watches a folder for a file being opened: the main window reads the state file as it opens.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(m_fd, folder.toLocal8Bit().constData(), IN_OPEN);
    }
    ~OpenWatch() { ::close(m_fd); }

    bool WaitFor(const QString& name, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(deadline.remainingTime())) <= 0)
                continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t size = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len && name == QString::fromLocal8Bit(event->name))
                    return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int m_fd;
};
} // namespace

// The built executable itself, in this test's temporary HOME.
class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void sigtermEndsCleanlyAndKeepsTheState_data() {
        QTest::addColumn<QByteArray>("stateBefore");
        QTest::addColumn<bool>("activated");
        QTest::newRow("activated") << QByteArray("True\n") << true;
        QTest::newRow("not activated") << QByteArray("False\n") << false;
    }

    void sigtermEndsCleanlyAndKeepsTheState() {
        QFETCH(QByteArray, stateBefore);
        QFETCH(bool, activated);
        Write(StateFile(), stateBefore);
        OpenWatch watch(StateFolder());

        QProcess program;
        program.setProgram(TestEnvironment::BundleDir() + "/bin/liramond");
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        QVERIFY(program.waitForStarted());
        QVERIFY2(watch.WaitFor("activated.txt", 15000), "the main window did not open");
        QTest::qWait(200);
        QCOMPARE(program.state(), QProcess::Running);

        program.terminate(); // SIGTERM, as at a logout
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(Read(StateFile()).contains("True"), activated);
    }
};

LIRAMOND_TEST_MAIN(EndToEndTest)
#include "tst_endtoend.moc"
