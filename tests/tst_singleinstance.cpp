#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "framework/SingleInstance.h"
#include "help/Manual.h"
#include "shell/App.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>
#include <csignal>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QString kIdentifier = QStringLiteral("example.tessilon.liramond");
const QString kLockName = kIdentifier + QStringLiteral(".lock");
constexpr uid_t kNobody = 65534;

QString Executable() {
    return TestEnvironment::BundleDir() + QStringLiteral("/bin/liramond");
}

// The built program, in the test's HOME, with the given runtime folder settings; what it says
// on standard error is kept for the test when asked.
std::unique_ptr<QProcess>
Launch(const QProcessEnvironment& environment,
       QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels) {
    auto program = std::make_unique<QProcess>();
    program->setProgram(Executable());
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(channels);
    program->start();
    program->waitForStarted();
    return program;
}

// The process named in the lock file, which the program writes once its socket listens.
qint64 LockHolder(const QString& folder) {
    QFile lock(folder + "/" + kLockName);
    return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
}

// A socket bound at the path, listening or not; it never answers.
int BindSocket(const QString& path, bool listen) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (listen && ::listen(fd, 4) != 0))
        qFatal("cannot bind %s", qPrintable(path));
    return fd;
}

void Write(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// A temporary folder, cache folder and runtime folder of the test's own.
class Sandbox {
public:
    Sandbox() {
        environment.insert("TMPDIR", m_dir.path());
        environment.insert("XDG_CACHE_HOME", m_dir.filePath("cache"));
        environment.insert("XDG_RUNTIME_DIR", MakeFolder("runtime", 0700));
    }
    QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QString MakeFolder(const QString& name, int mode) const {
        const QString path = Path(name);
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }
    QString Runtime() const { return environment.value("XDG_RUNTIME_DIR"); }
    QString TemporaryFolder() const { return Path(QStringLiteral("runtime-%1").arg(::getuid())); }
    QString CacheFolder() const { return Path("cache/runtime-" + QSysInfo::machineHostName()); }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

private:
    QTemporaryDir m_dir;
};

// The user cannot have it for himself: another user's folder.
bool MakeAnotherUsersFolder(const QString& path) {
    return QDir().mkpath(path) &&
           ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
}

// A start while the copy runs reaches it and ends with 0; the copy runs on.
void ExpectReached(const QProcessEnvironment& environment, const QProcess& running) {
    const auto start = Launch(environment);
    QVERIFY(start->waitForFinished(30000));
    QCOMPARE(start->exitStatus(), QProcess::NormalExit);
    QCOMPARE(start->exitCode(), 0);
    QCOMPARE(running.state(), QProcess::Running);
}

// SIGTERM, as at a logout: the copy ends cleanly and takes its socket with it.
void ExpectCleanEnd(QProcess& running, const QString& folder) {
    running.terminate();
    QVERIFY(running.waitForFinished(15000));
    QCOMPARE(running.exitStatus(), QProcess::NormalExit);
    QCOMPARE(running.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(folder + "/" + kIdentifier));
}

enum class Ending { Terminated, Killed };

// A first copy runs in the folder and a second start reaches it; killed, it leaves its files
// behind.
void ExpectOneCopy(const QProcessEnvironment& environment, const QString& folder, Ending ending) {
    const QString socket = folder + "/" + kIdentifier;
    const auto first = Launch(environment);
    QTRY_COMPARE_WITH_TIMEOUT(LockHolder(folder), first->processId(), 15000);
    QVERIFY(QFileInfo::exists(socket));
    ExpectReached(environment, *first);
    if (QTest::currentTestFailed())
        return;
    if (ending == Ending::Killed) {
        first->kill();
        QVERIFY(first->waitForFinished(15000));
        QVERIFY(QFileInfo::exists(socket));
        return;
    }
    ExpectCleanEnd(*first, folder);
}

// What a refused start says on standard error (its message box then waits for the user).
QString Refusal(QProcess& program) {
    program.setReadChannel(QProcess::StandardError);
    QByteArray said;
    const auto whole = [&] {
        const qsizetype at = said.indexOf("Liramond: ");
        return at >= 0 && said.indexOf('\n', at) > 0;
    };
    while (!whole() && program.waitForReadyRead(30000))
        said += program.readAllStandardError();
    return QString::fromUtf8(said);
}

// What happens to the folder's entries, in order: "open <name>", "delete <name>", "close <name>".
class FolderEvents {
public:
    explicit FolderEvents(const QString& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                            IN_OPEN | IN_DELETE | IN_CLOSE);
    }
    ~FolderEvents() { ::close(m_fd); }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // Waits for the event without running the event loop.
    bool WaitFor(const QString& event, int timeoutMs) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!Seen().contains(event)) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(deadline.remainingTime())) <= 0)
                return false;
        }
        return true;
    }

    // Every event so far.
    QStringList Seen() {
        alignas(inotify_event) char buffer[4096];
        ssize_t size = 0;
        while ((size = ::read(m_fd, buffer, sizeof buffer)) > 0)
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const char* what = (event->mask & IN_OPEN)     ? "open "
                                   : (event->mask & IN_DELETE) ? "delete "
                                                               : "close ";
                if (event->len)
                    m_seen << what + QFile::decodeName(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return m_seen;
    }

private:
    int m_fd;
    QStringList m_seen;
};
} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    // Where the runtime folder is: $XDG_RUNTIME_DIR, else a private folder of the user's in the
    // temporary folder, else one in the cache folder, whatever the length of its path.
    void aSecondStartEndsWithZeroAndTheFirstRunsOn_data() {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("temporary");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const char* runtime, const char* temporary,
                            const char* expected) {
            QTest::newRow(name) << QString(runtime) << QString(temporary) << QString(expected);
        };
        row("XDG_RUNTIME_DIR", "private", "", "runtime");
        row("unset", "", "", "temporary");
        row("open to others", "open", "", "temporary");
        row("longer than a socket address", "long", "", "runtime");
        row("the temporary one open to others", "", "open", "cache");
        row("the temporary one another user's", "", "another user's", "cache");
    }

    void aSecondStartEndsWithZeroAndTheFirstRunsOn() {
        QFETCH(QString, runtime);
        QFETCH(QString, temporary);
        QFETCH(QString, expected);
        Sandbox sandbox;
        QProcessEnvironment& environment = sandbox.environment;
        if (runtime.isEmpty()) {
            environment.remove("XDG_RUNTIME_DIR");
        } else if (runtime == "long") {
            const QString deep =
                sandbox.MakeFolder(QString(60, 'r') + "/" + QString(60, 'r'), 0700);
            QVERIFY(QFile::encodeName(deep + "/" + kIdentifier).size() > 107);
            environment.insert("XDG_RUNTIME_DIR", deep);
        } else if (runtime == "open") {
            environment.insert("XDG_RUNTIME_DIR", sandbox.MakeFolder(runtime, 0755));
        }
        if (temporary == "open")
            sandbox.MakeFolder(sandbox.TemporaryFolder(), 0777);
        if (temporary == "another user's" && !MakeAnotherUsersFolder(sandbox.TemporaryFolder()))
            QSKIP("only root can make a folder of another user's");
        const QString folder = expected == "runtime"     ? environment.value("XDG_RUNTIME_DIR")
                               : expected == "temporary" ? sandbox.TemporaryFolder()
                                                         : sandbox.CacheFolder();

        // Killed: its lock and socket stay behind, only where they belong, and block nothing.
        ExpectOneCopy(environment, folder, Ending::Killed);
        QVERIFY(!QFileInfo::exists(sandbox.Path(runtime) + "/" + kIdentifier) ||
                runtime == "private");
        QVERIFY(!QFileInfo::exists(sandbox.TemporaryFolder() + "/" + kIdentifier) ||
                expected == "temporary");
        ExpectOneCopy(environment, folder, Ending::Terminated);
    }

    // What a killed copy, a tool or a hand can leave where the lock and the socket live: the
    // next start takes it over at once and is the one running copy. A file it points at stays.
    void aSpoiledLockBlocksNothing_data() {
        QTest::addColumn<QString>("left");
        QTest::newRow("an empty lock file") << "empty";
        QTest::newRow("a lock file of garbage") << "garbage";
        QTest::newRow("a lock naming process 0") << "process 0";
        QTest::newRow("a lock naming a process that ended") << "ended";
        QTest::newRow("an empty folder at the lock's place") << "folder";
        QTest::newRow("a link to a file at the lock's place") << "link";
        QTest::newRow("a socket of a copy that ended") << "stale socket";
        QTest::newRow("a listener of another kind on the socket") << "listener";
        QTest::newRow("an empty folder at the socket's place") << "socket folder";
    }

    void aSpoiledLockBlocksNothing() {
        QFETCH(QString, left);
        Sandbox sandbox;
        const QString lock = sandbox.Runtime() + "/" + kLockName;
        const QString socket = sandbox.Runtime() + "/" + kIdentifier;
        const QString precious = sandbox.Path("precious.txt");
        Write(precious, "the user's own\n");
        int listener = -1;
        if (left == "empty") {
            Write(lock, "");
        } else if (left == "garbage") {
            Write(lock, QByteArray("\x01\xff garbage\n\0", 12));
        } else if (left == "process 0") {
            Write(lock, "0\nlocalhost\nliramond\n");
        } else if (left == "ended") {
            QProcess ended;
            ended.start("true");
            QVERIFY(ended.waitForStarted());
            const qint64 pid = ended.processId();
            QVERIFY(ended.waitForFinished());
            Write(lock, QByteArray::number(pid) + "\n");
        } else if (left == "folder") {
            QVERIFY(QDir().mkdir(lock));
        } else if (left == "link") {
            QVERIFY(QFile::link(precious, lock));
        } else if (left == "stale socket") {
            Write(lock, "1\n");
            ::close(BindSocket(socket, false));
        } else if (left == "listener") {
            listener = BindSocket(socket, true);
        } else if (left == "socket folder") {
            QVERIFY(QDir().mkdir(socket));
        }

        ExpectOneCopy(sandbox.environment, sandbox.Runtime(), Ending::Terminated);
        if (listener >= 0)
            ::close(listener);
        QFile kept(precious);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the user's own\n"));
    }

    // A start is refused, with a message that says why, only where no lock can be had: a live
    // copy holds it and does not answer, a folder with something in it is in its place, or the
    // user has no private folder at all.
    void aStartIsRefusedWithAMessage_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("a copy that does not answer") << "stopped copy";
        QTest::newRow("a folder with something in it") << "full folder";
        QTest::newRow("no private folder") << "no private folder";
    }

    void aStartIsRefusedWithAMessage() {
        QFETCH(QString, obstacle);
        Sandbox sandbox;
        const QString lock = sandbox.Runtime() + "/" + kLockName;
        std::unique_ptr<QProcess> running;
        QStringList expected = {"Liramond: "};
        if (obstacle == "stopped copy") {
            running = Launch(sandbox.environment);
            QTRY_COMPARE_WITH_TIMEOUT(LockHolder(sandbox.Runtime()), running->processId(), 15000);
            ::kill(static_cast<pid_t>(running->processId()), SIGSTOP);
            expected << QStringLiteral("Another copy of Liramond is running (process %1) but does "
                                       "not answer. It holds the lock file %2.")
                            .arg(running->processId())
                            .arg(lock);
        } else if (obstacle == "full folder") {
            QVERIFY(QDir().mkpath(lock + "/something"));
            expected << lock;
        } else {
            sandbox.environment.remove("XDG_RUNTIME_DIR");
            if (!MakeAnotherUsersFolder(sandbox.TemporaryFolder()) ||
                !MakeAnotherUsersFolder(sandbox.CacheFolder()))
                QSKIP("only root can make a folder of another user's");
            expected << "There is no private folder" << sandbox.TemporaryFolder()
                     << sandbox.CacheFolder();
        }

        const auto refused = Launch(sandbox.environment, QProcess::ForwardedOutputChannel);
        const QString said = Refusal(*refused);
        for (const QString& part : std::as_const(expected))
            QVERIFY2(said.contains(part), qPrintable(said));
        QCOMPARE(refused->state(), QProcess::Running); // the message waits for the user
        refused->terminate();
        QVERIFY(refused->waitForFinished(15000));
        QCOMPARE(refused->exitStatus(), QProcess::NormalExit);
        QCOMPARE(refused->exitCode(), 1);
        QVERIFY(!QFileInfo::exists(sandbox.TemporaryFolder() + "/" + kIdentifier));

        if (running) { // goes on once it is let go on
            ::kill(static_cast<pid_t>(running->processId()), SIGCONT);
            ExpectCleanEnd(*running, sandbox.Runtime());
        }
    }

    // Several starts at once, over what a killed copy left: one runs, the others reach it.
    void startsAtTheSameTimeLeaveOneCopy() {
        Sandbox sandbox;
        Write(sandbox.Runtime() + "/" + kLockName, "garbage");
        ::close(BindSocket(sandbox.Runtime() + "/" + kIdentifier, false));
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < 4; ++i)
            starts.push_back(Launch(sandbox.environment));
        const auto running = [&] {
            return std::count_if(starts.begin(), starts.end(), [](const auto& start) {
                return start->state() != QProcess::NotRunning;
            });
        };
        QTRY_COMPARE_WITH_TIMEOUT(running(), 1, 30000);
        for (const auto& start : starts) {
            if (start->state() != QProcess::NotRunning) {
                QTRY_COMPARE_WITH_TIMEOUT(LockHolder(sandbox.Runtime()), start->processId(), 15000);
                ExpectReached(sandbox.environment, *start);
                ExpectCleanEnd(*start, sandbox.Runtime());
            }
            QCOMPARE(start->exitStatus(), QProcess::NormalExit);
            QCOMPARE(start->exitCode(), 0);
        }
    }

    // The copy that ends removes its socket before it lets go of the lock: a copy that starts
    // in that moment, and takes the lock as soon as it is free, keeps the socket it makes.
    void anEndingCopyLeavesTheNextOneItsSocket() {
        Sandbox sandbox;
        const QString socket = sandbox.Runtime() + "/" + kIdentifier;
        const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sandbox.Runtime()));
        auto ending = std::make_unique<SingleInstance>(kIdentifier);
        const SingleInstance::Outcome outcome = ending->Claim();
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
        QCOMPARE(outcome, SingleInstance::Outcome::First);
        QVERIFY(QFileInfo::exists(socket));

        // The next start opens the lock file while the ending copy holds it; that copy's event
        // loop does not run, so the next one waits for it.
        FolderEvents events(sandbox.Runtime());
        const auto next = Launch(sandbox.environment);
        QVERIFY(events.WaitFor("open " + kLockName, 15000));
        ending.reset();
        const QStringList order = events.Seen();
        QCOMPARE(order.mid(order.indexOf("delete " + kIdentifier)),
                 QStringList({"delete " + kIdentifier, "close " + kLockName}));

        QTRY_COMPARE_WITH_TIMEOUT(LockHolder(sandbox.Runtime()), next->processId(), 15000);
        QVERIFY(QFileInfo::exists(socket));
        ExpectReached(sandbox.environment, *next);
        ExpectCleanEnd(*next, sandbox.Runtime());
    }

    // The running program here, in this process; the second start is the built executable.
    void aSecondStartBringsTheMainWindowForward() {
        TestEnvironment::StartProgram();
        App().WindowManual_Action();
        QTRY_VERIFY(qobject_cast<Manual*>(QApplication::activeWindow()));

        const auto second = Launch(QProcessEnvironment::systemEnvironment());
        QTRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, 30000);
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE(QApplication::activeWindow(), &Window1::Instance());
        QCOMPARE(TestEnvironment::VisibleWindows<Window1>(), 1);
    }
};

LIRAMOND_TEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
