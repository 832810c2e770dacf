#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "framework/SystemLog.h"
#include "tests/fixture/MainWindowClicks.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

using TestEnvironment::ClickActivateButton;
using TestEnvironment::StateFile;

// A state file that says "True" from an earlier run: the flag and the caption follow it, and the
// fonts are neither activated nor deactivated.
class ActivationStartupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(QDir().mkpath(QFileInfo(StateFile()).path()));
        QFile state(StateFile());
        QVERIFY(state.open(QIODevice::WriteOnly));
        state.write("True\n");
        state.close();
        TestEnvironment::StartProgram();
        // What the start showed, before any test clicked.
        m_atStart.activated = Module1::Activated;
        m_atStart.caption = Window1::Instance().PbActivate().Caption();
        m_atStart.fontsHomeExists = QFileInfo::exists(TestEnvironment::FontsHome());
        m_atStart.listed = TestEnvironment::OurFamiliesListed();
    }

    void theFlagAndCaptionFollowTheFile() {
        QVERIFY(m_atStart.activated);
        QCOMPARE(m_atStart.caption, QStringLiteral("Deactivate fonts"));
    }

    void nothingIsActivatedAtStartUp() {
        QVERIFY(!m_atStart.fontsHomeExists);
        QVERIFY(m_atStart.listed.isEmpty());
    }

    void theFirstClickDeactivates() {
        QVERIFY(Module1::Activated);
        ClickActivateButton();
        QCOMPARE(Window1::Instance().PbActivate().Caption(), QStringLiteral("Activate fonts"));
        QVERIFY(!Module1::Activated);
        QFile state(StateFile());
        QVERIFY(state.open(QIODevice::ReadOnly));
        QVERIFY(!state.readAll().contains("True"));
        // Nothing was linked, so nothing failed and the program goes on.
        QCOMPARE(m_log.Entries(), QStringList());
        QVERIFY(!Runtime::IsQuitting());
        QVERIFY(Window::FindInstance<Window1>());
    }

private:
    TestEnvironment::CapturedLog m_log;
    struct {
        bool activated = false;
        QString caption;
        bool fontsHomeExists = true;
        QStringList listed;
    } m_atStart;
};

LIRAMOND_TEST_MAIN(ActivationStartupTest)
#include "tst_activation_startup.moc"
