#include "Runtime.h"
#include "SystemLog.h"
#include "TestEnvironment.h"
#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "shell/Startup.h"

#include <QtTest>

// A state that cannot be read is no failure at start-up: the program starts, not activated. Only
// writing the state, when the application closes, reports the failure.
class StartupFailureTest : public QObject {
    Q_OBJECT
private slots:
    void aStateFolderThatCannotBeReadDoesNotStopTheStart() {
        // A plain file where the state folder belongs.
        const QString stateFolder = TestEnvironment::DataHome() + "/example.tessilon.liramond";
        QFile blocker(stateFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("in the way");
        blocker.close();

        QStringList log;
        System::SetDebugLogSink([&log](const QString& entry) { log << entry; });
        QString caption;
        bool windowShown = false;
        QStringList logAtStart;
        QTimer::singleShot(0, [&] {
            if (Window1* window = Window::FindInstance<Window1>()) {
                windowShown = window->isVisible() && !QApplication::activeModalWidget();
                caption = window->PbActivate().Caption();
            }
            logAtStart = log;
            TestEnvironment::AnswerNextModal([](QWidget* modal) { modal->close(); });
            Runtime::Quit(0);
        });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
        const int status = Main();
        System::SetDebugLogSink({});

        QVERIFY(windowShown);
        QCOMPARE(caption, QStringLiteral("Activate fonts"));
        QVERIFY(!Module1::Activated);
        QCOMPARE(logAtStart, QStringList());
        QCOMPARE(status, 1);
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().contains("IOException") && log.first().contains(stateFolder),
                 qPrintable(log.first()));
        QFile kept(stateFolder);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("in the way"));
    }
};

LIRAMOND_TEST_MAIN(StartupFailureTest)
#include "tst_startupfailure.moc"
