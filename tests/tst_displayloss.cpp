#include "fonts/Window1.h"
#include "framework/Exceptions.h"
#include "framework/Runtime.h"
#include "framework/UnhandledException.h"
#include "shell/MainMenuBar.h"
#include "shell/Startup.h"
#include "tests/fixture/RunningProgram.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>
#include <cstdio>

namespace {
constexpr char kChildMode[] = "LIRAMOND_DISPLAY_LOSS_CHILD";

// An X server of the test's own, on a display number it finds free itself.
class OwnDisplay {
public:
    OwnDisplay() = default;
    ~OwnDisplay() { End(); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    // Starts the server; its name (":N") once it takes connections, empty when it cannot start.
    QString Start() {
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start(QStringLiteral("Xvfb"),
                       {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        if (!m_server.waitForStarted())
            return {};
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(15000))
            number += m_server.readAllStandardOutput();
        return number.contains('\n') ? ':' + QString::fromLatin1(number.trimmed()) : QString();
    }

    void End() {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        m_server.waitForFinished(15000);
    }

private:
    QProcess m_server;
};

// A child run of the program's start-up that stops before the main window is made: it says
// "starting", then waits for a line on its standard input (sent once the display has gone).
int RunStartingChild() {
    EarlyStartup();
    Runtime::RunFrameworkInitialization([] {
        std::puts("starting");
        std::fflush(stdout);
        char line[16];
        [[maybe_unused]] const char* read = std::fgets(line, sizeof line, stdin);
        LateStartup();
    });
    const int status = Runtime::Run();
    Runtime::Finish();
    return status;
}

// A child run of the program's code in this test executable, with a dialog waiting for the
// user when the display goes ("plain": none); it says "ready" once the dialog is up.
int RunChild(int argc, char** argv) {
    Runtime::Start(argc, argv);
    Runtime::SetExecutablePath(TestEnvironment::BundleDir() + QStringLiteral("/bin/liramond"));
    QCoreApplication::setApplicationName(QStringLiteral("Liramond"));
    const QByteArray mode = qgetenv(kChildMode);
    if (mode == "start-up")
        return RunStartingChild();
    TestEnvironment::StartProgram();
    auto* waiting = new QTimer(QCoreApplication::instance());
    QObject::connect(waiting, &QTimer::timeout, [waiting] {
        if (!QApplication::activeModalWidget())
            return;
        waiting->stop();
        std::puts("ready");
        std::fflush(stdout);
    });
    waiting->start(20);
    QTimer::singleShot(0, QCoreApplication::instance(), [mode] {
        if (mode == "about")
            MainMenuBar::Instance()
                .Lookup(QStringLiteral("WindowAboutLiramond"))
                ->Action()
                ->trigger();
        else if (mode == "save dialog")
            Window1::Instance().FileSavethefontfiles_Action();
        else if (mode == "failure") // the unhandled-exception message is up: the end has begun
            Runtime::Dispatch([] { throw IOException(QStringLiteral("A test failure.")); });
    });
    const int status = Runtime::Run();
    Runtime::Finish();
    return status;
}

bool Activated(const QByteArray& state) {
    return state.contains("True");
}
} // namespace

// The X server going away under the running program: it ends with status 1 as a quit does,
// saving the state, and the next start works.
class DisplayLossTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is not installed");
    }

    // The plain file a row put where the state folder belongs goes, whatever that row checked.
    void cleanup() {
        if (QFileInfo(TestEnvironment::StateFolder()).isFile())
            QVERIFY(QFile::remove(TestEnvironment::StateFolder()));
    }

    void theBuiltProgramEndsWithStatusOneAndSavesTheState_data() {
        QTest::addColumn<QByteArray>("stateBefore");
        QTest::newRow("activated") << QByteArray("True\n");
        QTest::newRow("not activated") << QByteArray("False\n");
    }

    void theBuiltProgramEndsWithStatusOneAndSavesTheState() {
        QFETCH(QByteArray, stateBefore);
        TestEnvironment::RunningProgram program(TestEnvironment::BundleDir() + "/bin/liramond");
        {
            OwnDisplay display;
            RunUp(program, display, stateBefore);
            if (QTest::currentTestFailed())
                return;
            TestEnvironment::ReplaceState(TestEnvironment::OtherState(stateBefore));
            display.End();
            ExpectEnded(program.Process(), 1);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(Activated(StateText()), Activated(stateBefore));
        }

        // The next start, in the same runtime folder, comes up and quits as usual.
        OwnDisplay display;
        RunUp(program, display, stateBefore);
        if (QTest::currentTestFailed())
            return;
        program.Process().terminate();
        ExpectEnded(program.Process(), 0);
    }

    // A state that cannot be saved is reported, and the end comes all the same.
    void aStateThatCannotBeSavedDoesNotHoldTheEnd() {
        TestEnvironment::RunningProgram program(TestEnvironment::BundleDir() + "/bin/liramond");
        OwnDisplay display;
        RunUp(program, display, "True\n");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QDir(TestEnvironment::StateFolder()).removeRecursively());
        QFile inTheWay(TestEnvironment::StateFolder());
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        display.End();
        ExpectEnded(program.Process(), 1);
    }

    void aDialogWaitingForTheUserDoesNotHoldTheEnd_data() {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("saved");
        QTest::newRow("About box") << QByteArray("about") << true;
        QTest::newRow("save dialog") << QByteArray("save dialog") << true;
        // A failure ends without the close handler, as it would with the display still there.
        QTest::newRow("failure message") << QByteArray("failure") << false;
    }

    void aDialogWaitingForTheUserDoesNotHoldTheEnd() {
        QFETCH(QByteArray, mode);
        QFETCH(bool, saved);
        const QByteArray stateBefore = "True\n";
        TestEnvironment::RunningProgram program(QCoreApplication::applicationFilePath());
        program.SetVariable(kChildMode, QString::fromLatin1(mode));
        OwnDisplay display;
        RunUp(program, display, stateBefore);
        if (QTest::currentTestFailed())
            return;
        QByteArray said;
        while (!said.contains("ready") && program.Process().waitForReadyRead(15000))
            said += program.Process().readAllStandardOutput();
        QVERIFY2(said.contains("ready"), "the dialog did not come up");

        TestEnvironment::ReplaceState(TestEnvironment::OtherState(stateBefore));
        display.End();
        ExpectEnded(program.Process(), 1);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(StateText(), saved ? QByteArray("True\n") : QByteArray("False\n"));
    }

    // Gone before the main window is made: the start ends with status 1 and saves nothing, and the
    // next one works.
    void aStartThatLosesTheDisplayEndsAndTheNextOneWorks() {
        TestEnvironment::RunningProgram program(QCoreApplication::applicationFilePath());
        program.SetVariable(kChildMode, QStringLiteral("start-up"));
        {
            OwnDisplay display;
            UseDisplay(program, display);
            if (QTest::currentTestFailed())
                return;
            program.Launch("True\n");
            QByteArray said;
            while (!said.contains("starting") && program.Process().waitForReadyRead(15000))
                said += program.Process().readAllStandardOutput();
            QVERIFY2(said.contains("starting"), "the start did not begin");
            // Text the start reads as not activated, and which no save writes.
            TestEnvironment::ReplaceState("unread\n");
            display.End();
            program.Process().write("go\n");
            ExpectEnded(program.Process(), 1);
            if (QTest::currentTestFailed())
                return;
            // The user could change nothing yet: the state file is left as it was.
            QCOMPARE(StateText(), QByteArray("unread\n"));
        }

        // The next start, in the same runtime folder.
        program.SetVariable(kChildMode, QStringLiteral("plain"));
        OwnDisplay display;
        RunUp(program, display, "True\n");
        if (QTest::currentTestFailed())
            return;
        program.Process().terminate();
        ExpectEnded(program.Process(), 0);
        QCOMPARE(StateText(), QByteArray("True\n"));
    }

private:
    static QByteArray StateText() {
        return TestEnvironment::ReadFile(TestEnvironment::StateFile());
    }

    // Starts the display and has the program use it.
    static void UseDisplay(TestEnvironment::RunningProgram& program, OwnDisplay& display) {
        const QString name = display.Start();
        QVERIFY2(!name.isEmpty(), "Xvfb did not start");
        program.SetVariable(QStringLiteral("DISPLAY"), name);
        program.SetVariable(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }

    // The program up on a display of its own, serving its event loop.
    static void RunUp(TestEnvironment::RunningProgram& program, OwnDisplay& display,
                      const QByteArray& stateBefore) {
        UseDisplay(program, display);
        if (!QTest::currentTestFailed())
            program.Start(stateBefore);
    }

    static void ExpectEnded(QProcess& program, int status) {
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kChildMode))
        return RunChild(argc, argv);
    return TestEnvironment::RunTests<DisplayLossTest>(argc, argv);
}

#include "tst_displayloss.moc"
