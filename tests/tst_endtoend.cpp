#include "framework/Runtime.h"
#include "tests/fixture/RunningProgram.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

// The built executable itself, in this test's temporary HOME. While it runs, the other state is
// written over the state file: only the save at quit brings back the state it started with.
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
        TestEnvironment::RunUntilTerminated(TestEnvironment::BundleDir() + "/bin/liramond",
                                            stateBefore);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(TestEnvironment::ReadFile(TestEnvironment::StateFile()).contains("True"),
                 activated);
    }
};

LIRAMOND_TEST_MAIN(EndToEndTest)
#include "tst_endtoend.moc"
