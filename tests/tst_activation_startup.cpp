#include "MainBundle.h"
#include "Runtime.h"
#include "SystemLog.h"
#include "TestEnvironment.h"
#include "fonts/Module1.h"
#include "fonts/Window1.h"

#include <QtTest>

namespace {
const QStringList kFamilies = TestEnvironment::FontTable();

QString StateFile() {
    return TestEnvironment::DataHome() + QLatin1Char('/') + MainBundle::BundleIdentifier() +
           QStringLiteral("/activated.txt");
}
QString FontsHome() {
    return TestEnvironment::DataHome() + QStringLiteral("/fonts");
}
bool AnyOfOursListed() {
    const QStringList listed = TestEnvironment::ListedFamilies();
    return std::any_of(kFamilies.begin(), kFamilies.end(),
                       [&](const QString& family) { return listed.contains(family); });
}
} // namespace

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
        System::SetDebugLogSink([this](const QString& entry) { m_log << entry; });
        TestEnvironment::StartProgram();
    }

    void theFlagAndCaptionFollowTheFile() {
        QVERIFY(Module1::Activated);
        QCOMPARE(Window1::Instance().PbActivate().Caption(), QStringLiteral("Deactivate fonts"));
    }

    void nothingIsActivatedAtStartUp() {
        QVERIFY(!QFileInfo::exists(FontsHome()));
        QVERIFY(!AnyOfOursListed());
    }

    void theFirstClickDeactivates() {
        QTest::mouseClick(&Window1::Instance().PbActivate(), Qt::LeftButton);
        QCOMPARE(Window1::Instance().PbActivate().Caption(), QStringLiteral("Activate fonts"));
        QVERIFY(!Module1::Activated);
        QFile state(StateFile());
        QVERIFY(state.open(QIODevice::ReadOnly));
        QVERIFY(!state.readAll().contains("True"));
        // Nothing was linked, so nothing failed and the program goes on.
        QCOMPARE(m_log, QStringList());
        QVERIFY(!Runtime::IsQuitting());
        QVERIFY(Window::FindInstance<Window1>());
    }

private:
    QStringList m_log;
};

LIRAMOND_TEST_MAIN(ActivationStartupTest)
#include "tst_activation_startup.moc"
