#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "framework/SystemLog.h"
#include "shell/Startup.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

// A state that cannot be read is no failure at start-up: the program starts, not activated. Only
// writing the state, when the application closes, reports the failure.
class StartupFailureTest : public QObject {
    Q_OBJECT
private slots:
    void aStateFolderThatCannotBeReadDoesNotStopTheStart() {
        // A plain file where the state folder belongs.
        const QString stateFolder = TestEnvironment::StateFolder();
        QFile blocker(stateFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("in the way");
        blocker.close();

        const TestEnvironment::CapturedLog log;
        QString caption;
        bool windowShown = false;
        QStringList logAtStart;
        QTimer::singleShot(0, [&] {
            if (Window1* window = Window::FindInstance<Window1>()) {
                windowShown = window->isVisible() && !QApplication::activeModalWidget();
                caption = window->PbActivate().Caption();
            }
            logAtStart = log.Entries();
            TestEnvironment::CloseNextModal();
            Runtime::Quit(0);
        });
        const QObject guard; // the timer ends with this test
        QTimer::singleShot(5000, &guard, [] { QCoreApplication::exit(99); });
        const int status = Main();

        QVERIFY(windowShown);
        QCOMPARE(caption, QStringLiteral("Activate fonts"));
        QVERIFY(!Module1::Activated);
        QCOMPARE(logAtStart, QStringList());
        QCOMPARE(status, 1);
        QCOMPARE(log.Entries().size(), 1);
        QVERIFY2(log.Entries().first().contains("IOException") &&
                     log.Entries().first().contains(stateFolder),
                 qPrintable(log.Entries().first()));
        QFile kept(stateFolder);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("in the way"));
    }
};

LIRAMOND_TEST_MAIN(StartupFailureTest)
#include "tst_startupfailure.moc"
