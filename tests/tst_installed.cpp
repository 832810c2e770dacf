#include "framework/Runtime.h"
#include "tests/fixture/RunningProgram.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

namespace {
const QString kStateFolder = QStringLiteral("example.tessilon.liramond");
// A folder name the shell would read as options and commands.
const QString kHostileName = QStringLiteral("-n a'b\"$(touch PWNED) `touch PWNED`\nx");
} // namespace

// The bundle as `cmake --install` lays it out, under folder names that are hostile to the
// lookup and to the shell, started from a working folder that holds a bundle of its own.
class InstalledTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The prefix's name is Latin-1 "café": bytes QString cannot carry, so the shell makes it.
        const QString build = QFileInfo(TestEnvironment::BundleDir()).absolutePath();
        QCOMPARE(Shell(R"sh(cmake --install "$1" --prefix "$2/$(printf 'caf\351')" >/dev/null)sh",
                       {build, m_sandbox.path()}),
                 0);
        const QByteArray executables = Executables();
        QVERIFY(!executables.isEmpty());
        QCOMPARE(executables.count('\n'), 0); // exactly one

        // The planted folder: a script that leaves a mark, a description with a valid
        // identifier of its own, and fonts.
        const QString planted = m_sandbox.filePath("planted/Resources");
        QVERIFY(QDir().mkpath(planted + "/appFonts"));
        Write(planted + "/sesame.sh", "#!/bin/sh\ntouch " + MarkPath().toUtf8() + "\n");
        QFile::setPermissions(planted + "/sesame.sh", QFile::Permissions(0x7755));
        Write(planted + "/bundle.ini", "[Bundle]\nIdentifier=planted.example.app\n"
                                       "ApplicationFonts=appFonts\n");
        QVERIFY(QFile::copy(TestEnvironment::BundleDir() + "/Resources/appFonts/Elvask.ttf",
                            planted + "/appFonts/Elvask.ttf"));
        QVERIFY(QFile::link(planted + "/sesame.sh", planted + "/Liramond"));
        // Started from planted/bin, both the working folder and its parent hold Resources.
        QVERIFY(QDir().mkpath(m_sandbox.filePath("planted/bin")));
        QVERIFY(QFile::link("../Resources", m_sandbox.filePath("planted/bin/Resources")));
    }

    void cleanupTestCase() { QProcess::execute("rm", {"-rf", "--", m_sandbox.path()}); }

    // The install goes back under the name it was made with, which the next test expects.
    void cleanup() {
        if (QFileInfo::exists(m_sandbox.filePath(kHostileName)))
            QCOMPARE(Shell(R"sh(mv -- "$1/$2" "$1/$(printf 'caf\351')")sh",
                           {m_sandbox.path(), kHostileName}),
                     0);
    }

    // Nothing can name the bundle exactly: the start is refused with a message (its dialog
    // ends with a quit signal), before anything is written or run.
    void aBundleWhoseNameCannotBeCarriedIsRefused() {
        const QStringList before = TestEnvironment::Everything(TestEnvironment::Home());
        QProcess program;
        StartInstalled(program, "exec \"$(Installed)\"");
        QByteArray said;
        while (!said.contains("cannot be read exactly") && program.waitForReadyRead(30000))
            said += program.readAll();
        QVERIFY2(said.contains("/caf\\xe9/"), said.constData());
        QCOMPARE(program.state(), QProcess::Running); // the message waits for the user

        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(Marks(), QStringList());
        QCOMPARE(TestEnvironment::Everything(TestEnvironment::Home()), before);
    }

    // Under a name the shell would read as options and commands, the program runs from its
    // own place, directly or through a link in the planted folder.
    void aBundleUnderAHostileNameRunsFromItsOwnPlace_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("its own path") << QByteArray("exec \"$(Installed)\"");
        QTest::newRow("a link in the working folder")
            << QByteArray("ln -sf \"$(Installed)\" liramond && exec ./liramond");
    }

    void aBundleUnderAHostileNameRunsFromItsOwnPlace() {
        QFETCH(QByteArray, start);
        QCOMPARE(Shell(R"sh(mv -- "$1/$(printf 'caf\351')" "$1/$2")sh",
                       {m_sandbox.path(), kHostileName}),
                 0);
        QVERIFY(QDir(TestEnvironment::DataHome()).removeRecursively());

        QProcess program;
        StartInstalled(program, start);
        const QString state = TestEnvironment::DataHome() + "/" + kStateFolder;
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(state).isDir(), program.readAll().constData(), 30000);
        QVERIFY2(TestEnvironment::WaitUntilServing(qEnvironmentVariable("XDG_RUNTIME_DIR"), 30000),
                 program.readAll().constData());
        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFileInfo(state + "/activated.txt").isFile());
        QCOMPARE(
            QDir(TestEnvironment::DataHome()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{kStateFolder});
        QCOMPARE(Marks(), QStringList());
    }

private:
    QString MarkPath() const { return m_sandbox.filePath("PLANTED-SCRIPT-RAN"); }

    // Marks that a planted script or a folder name read as a command would leave.
    QStringList Marks() const {
        QStringList marks;
        for (const QString& path : TestEnvironment::Everything(m_sandbox.path()) +
                                       TestEnvironment::Everything(TestEnvironment::Home()))
            if (path == MarkPath() || QFileInfo(path).fileName() == QLatin1String("PWNED"))
                marks << path;
        return marks;
    }

    // Runs a command line through /bin/sh; $1, $2 ... are the arguments.
    static int Shell(const char* script, const QStringList& arguments) {
        QProcess shell;
        shell.setProcessChannelMode(QProcess::ForwardedChannels);
        shell.start("/bin/sh", QStringList{"-c", script, "sh"} + arguments);
        return shell.waitForFinished(300000) ? shell.exitCode() : -1;
    }

    // The installed executable(s), whichever layout the install uses.
    QByteArray Executables() const {
        QProcess find;
        find.start("find", {m_sandbox.path(), "-path", "*/Liramond/bin/liramond", "-type", "f"});
        find.waitForFinished(60000);
        return find.readAllStandardOutput().trimmed();
    }

    // Starts the program from the planted folder; the shell finds the installed executable by
    // bytes, which QString could not carry.
    void StartInstalled(QProcess& program, const QByteArray& start) {
        program.setWorkingDirectory(m_sandbox.filePath("planted/bin"));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(
            "/bin/sh",
            {"-c",
             "root=$1; Installed() { find \"$root\" -path '*/Liramond/bin/liramond' -type f; }; " +
                 QString::fromUtf8(start),
             "sh", m_sandbox.path()});
        QVERIFY(program.waitForStarted());
    }

    static void Write(const QString& path, const QByteArray& text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_sandbox;
};

LIRAMOND_TEST_MAIN(InstalledTest)
#include "tst_installed.moc"
