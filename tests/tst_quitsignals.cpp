#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "framework/MessageDialog.h"
#include "framework/QuitSignals.h"
#include "framework/Runtime.h"
#include "framework/SystemLog.h"
#include "framework/UnhandledException.h"
#include "shell/App.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
const char* const kChildMode = "LIRAMOND_SIGNAL_CHILD";

using TestEnvironment::StateFolder;

// What a handler does that then waits for the user.
void OpenDialog(const QString& kind) {
    if (kind == QLatin1String("About"))
        App().WindowAboutLiramond_Action();
    else if (kind == QLatin1String("message on the main window")) {
        MessageDialog message;
        message.Message = QStringLiteral("Waiting");
        message.ShowModalWithin(Window1::Instance());
    } else if (kind == QLatin1String("save dialog"))
        Window1::Instance().FileSavethefontfiles_Action();
    else // the state cannot be saved at quit: the unhandled-exception message comes up
        Window1::Instance().close();
}

// A child process whose event loop never finishes the quit: only the watchdog or a second
// signal can end it. A patient one has a watchdog that waits an hour and says when its quit
// request came: only a second signal ends it within a test.
int RunStuckChild(int argc, char** argv) {
    const QByteArray mode = qgetenv(kChildMode);
    if (mode == "patient") {
        QCoreApplication application(argc, argv);
        const QuitSignals quitSignals(
            [] {
                std::puts("quit requested");
                std::fflush(stdout);
            },
            60 * 60 * 1000);
        QTimer::singleShot(0, &application, [] {
            std::puts("ready");
            std::fflush(stdout);
        });
        return QCoreApplication::exec();
    }
    Runtime::Start(argc, argv);
    QTimer::singleShot(0, QCoreApplication::instance(), [mode] {
        std::puts("ready");
        std::fflush(stdout);
        if (mode == "blocked")
            for (;;)
                ::sleep(1);
        for (;;)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
    Runtime::Run();
    return Runtime::Finish();
}
} // namespace

class QuitSignalsTest : public QObject {
    Q_OBJECT
private slots:
    // The plain file a row put where the state folder belongs goes, whatever that row checked.
    void cleanup() {
        if (QFileInfo(StateFolder()).isFile())
            QVERIFY(QFile::remove(StateFolder()));
    }

    // The dialog is answered with Cancel, the state is saved as by File > Quit where it can be,
    // and the run ends.
    void aSignalEndsTheRunWhateverDialogIsUp_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("status");
        QTest::newRow("About") << "About" << SIGTERM << 0;
        QTest::newRow("sheet") << "message on the main window" << SIGINT << 0;
        QTest::newRow("save dialog") << "save dialog" << SIGHUP << 0;
        QTest::newRow("exception message, state on a full disk")
            << "exception at quit" << SIGTERM << 1;
    }

    void aSignalEndsTheRunWhateverDialogIsUp() {
        QFETCH(QString, dialog);
        QFETCH(int, signal);
        QFETCH(int, status);
        const bool diskFull = status != 0;
        TestEnvironment::StartProgram();
        Module1::isActivated(false);
        Module1::Activated = true; // activated since: the quit saves it
        if (diskFull) {
            QVERIFY(QDir(StateFolder()).removeRecursively());
            QFile blocker(StateFolder()); // no folder can be made there
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const TestEnvironment::CapturedLog log;

        // Timers that outlive this row must not end a later row's run.
        const QObject rowGuard;
        QTimer::singleShot(0, &rowGuard, [dialog] { OpenDialog(dialog); });
        bool signalled = false;
        QTimer waitForDialog;
        connect(&waitForDialog, &QTimer::timeout, &rowGuard, [&] {
            if (signalled || !QApplication::activeModalWidget())
                return;
            signalled = true;
            ::kill(::getpid(), signal);
        });
        waitForDialog.start(20);
        QTimer::singleShot(20000, &rowGuard, [] { QCoreApplication::exit(99); }); // a hang fails
        const int ended = Runtime::Run();

        QVERIFY(signalled);
        QCOMPARE(ended, status);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!Window::FindInstance<Window1>());
        if (diskFull) {
            QVERIFY(QFileInfo(StateFolder()).isFile());
            QCOMPARE(log.Entries().filter("IOException").size(), 1);
        } else {
            QCOMPARE(TestEnvironment::ReadFile(TestEnvironment::StateFile()), QByteArray("True\n"));
        }
    }

    // A quit that cannot finish (a handler that never returns, a loop that keeps running)
    // still ends the process through the watchdog, which says so; a second signal ends it at
    // once, whatever the watchdog's grace, with that signal's status.
    void aStuckQuitStillEndsTheProcess_data() {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("byWatchdog");
        QTest::newRow("blocked handler")
            << QByteArray("blocked") << QList<int>{SIGTERM} << 128 + SIGTERM << true;
        QTest::newRow("loop that keeps running")
            << QByteArray("busy") << QList<int>{SIGHUP} << 128 + SIGHUP << true;
        QTest::newRow("a second signal ends at once")
            << QByteArray("patient") << QList<int>{SIGINT, SIGTERM} << 128 + SIGTERM << false;
    }

    void aStuckQuitStillEndsTheProcess() {
        QFETCH(QByteArray, mode);
        QFETCH(QList<int>, sent);
        QFETCH(int, status);
        QFETCH(bool, byWatchdog);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildMode, QString::fromLatin1(mode));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForReadyRead(20000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
        for (qsizetype at = 0; at < sent.size(); ++at) {
            ::kill(static_cast<pid_t>(child.processId()), sent[at]);
            // The next signal is a second one only once the first has been taken.
            if (at + 1 < sent.size()) {
                QVERIFY(child.waitForReadyRead(20000));
                QCOMPARE(child.readLine().trimmed(), QByteArray("quit requested"));
            }
        }
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), status);
        QCOMPARE(child.readAllStandardError().contains("did not finish in time"), byWatchdog);
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kChildMode))
        return RunStuckChild(argc, argv);
    // The signals sent here are the program's to handle, not the test library's.
    return TestEnvironment::RunTests<QuitSignalsTest>(argc, argv,
                                                      {QStringLiteral("-nocrashhandler")});
}

#include "tst_quitsignals.moc"
