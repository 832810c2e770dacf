#include "Runtime.h"
#include "SystemLog.h"
#include "TestEnvironment.h"
#include "fonts/Window1.h"
#include "shell/Startup.h"

#include <QtTest>

// A failure while the main window opens ends the program before its event loop serves anyone.
class StartupFailureTest : public QObject {
    Q_OBJECT
private slots:
    void aFailureAtStartUpEndsTheProgram() {
        // A plain file where the state folder belongs: reading the state fails.
        QFile blocker(TestEnvironment::DataHome() + "/example.tessilon.liramond");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QStringList log;
        System::SetDebugLogSink([&log](const QString& entry) { log << entry; });
        bool dialogShown = false;
        TestEnvironment::AnswerNextModal([&dialogShown](QWidget* modal) {
            dialogShown = true;
            modal->close();
        });
        bool fellBack = false;
        QTimer::singleShot(5000, [&fellBack] {
            fellBack = true;
            QCoreApplication::exit(99);
        });
        const int status = Main();
        System::SetDebugLogSink({});

        QCOMPARE(status, 1);
        QVERIFY(!fellBack);
        QVERIFY(dialogShown);
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().contains("IOException"), qPrintable(log.first()));
        Window1* window = Window::FindInstance<Window1>();
        QVERIFY(!window || !window->isVisible());
    }
};

LIRAMOND_TEST_MAIN(StartupFailureTest)
#include "tst_startupfailure.moc"
