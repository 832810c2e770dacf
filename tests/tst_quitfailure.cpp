#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "framework/SystemLog.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

// The state cannot be saved at quit: the failure gets the default treatment and the
// application still ends.
class QuitFailureTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::StartProgram(); }

    void aFailedSaveAtQuitStillEndsTheApplication() {
        const QString stateFolder = TestEnvironment::StateFolder();
        QVERIFY(QDir(stateFolder).removeRecursively());
        QFile blocker(stateFolder); // a plain file where the state folder belongs
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        const TestEnvironment::CapturedLog log;
        TestEnvironment::CloseNextModal();
        Module1::Activated = true;
        QTimer::singleShot(0, [] { Window1::Instance().close(); });
        const QObject guard; // the timer ends with this test
        QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(99); });
        const int status = Runtime::Run();

        QCOMPARE(status, 1);
        QVERIFY(!Window::FindInstance<Window1>());
        QCOMPARE(log.Entries().size(), 1);
        QVERIFY2(log.Entries().first().contains("IOException"), qPrintable(log.Entries().first()));
        QVERIFY(QFileInfo(stateFolder).isFile());
    }
};

LIRAMOND_TEST_MAIN(QuitFailureTest)
#include "tst_quitfailure.moc"
