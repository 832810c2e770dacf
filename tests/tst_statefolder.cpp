#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "framework/SystemLog.h"
#include "framework/UnhandledException.h"
#include "tests/fixture/MainWindowClicks.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

using TestEnvironment::StateFolder;

// The state file's folder cannot be made.
class StateFolderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::StartProgram(); }
    void init() { m_log.Clear(); }
    void cleanup() {
        TestEnvironment::StopAnswering();
        if (QFileInfo(StateFolder()).isFile())
            QVERIFY(QFile::remove(StateFolder()));
    }

    // A plain file where the state file's folder must be: a click that writes the state gets
    // the framework's default handling, naming the folder; the start reads no state and opens
    // not activated. Nothing is written.
    void aStateFolderThatCannotBeMade_data() {
        QTest::addColumn<bool>("atStartUp");
        QTest::newRow("click") << false;
        QTest::newRow("start-up") << true;
    }

    void aStateFolderThatCannotBeMade() {
        QFETCH(bool, atStartUp);
        if (!atStartUp)
            Window1::Instance();
        else if (Window1* open = Window::FindInstance<Window1>())
            open->close();
        QDir(StateFolder()).removeRecursively();
        QFile::remove(StateFolder());
        QFile blocker(StateFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("in the way");
        blocker.close();
        const bool activatedBefore = Module1::Activated;

        if (atStartUp) {
            Window1::Instance();
        } else {
            TestEnvironment::CloseNextModal(); // the error box, while the run has not ended
            TestEnvironment::ClickActivateButton();
        }

        if (atStartUp) {
            QCOMPARE(m_log.Entries(), QStringList());
            QVERIFY(!Module1::Activated);
            QCOMPARE(Window1::Instance().PbActivate().Caption(), QStringLiteral("Activate fonts"));
        } else {
            // The error box cannot be waited for once the run is ending; its message also goes
            // to the log.
            QCOMPARE(m_log.Entries().filter(QStringLiteral("exception")),
                     QStringList{QStringLiteral("An exception of class IOException was not "
                                                "handled: Cannot create the folder %1.")
                                     .arg(StateFolder())});
            QCOMPARE(Runtime::ExitStatus(), 1);
            QCOMPARE(Module1::Activated, activatedBefore);
        }
        QCOMPARE(TestEnvironment::ReadFile(StateFolder()), QByteArray("in the way"));
        QCOMPARE(
            QDir(TestEnvironment::DataHome()).entryList({QStringLiteral("*.txt")}, QDir::Files),
            QStringList());
    }

private:
    TestEnvironment::CapturedLog m_log;
};

LIRAMOND_TEST_MAIN(StateFolderTest)
#include "tst_statefolder.moc"
