#include "Runtime.h"
#include "TestEnvironment.h"
#include "fonts/Window1.h"
#include "shell/App.h"
#include "shell/MainMenuBar.h"
#include "shell/Startup.h"

#include <QtTest>

namespace {
using TestEnvironment::BundleFontsAdded;

// Notes whether the bundle's fonts were there when the first paint began.
class FirstPaintWatch : public QObject {
public:
    bool painted = false;
    bool fontsAtFirstPaint = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
            painted = true;
            fontsAtFirstPaint = BundleFontsAdded();
        }
        return false;
    }
};
} // namespace

class StartupTest : public QObject {
    Q_OBJECT
    FirstPaintWatch m_firstPaint;

private slots:
    void applicationObjectComesBeforeItsHandlers() {
        QVERIFY_THROWS_EXCEPTION(NilObjectException, App());
        EarlyStartup();
        class App& app = App();
        QCOMPARE(&App(), &app);
        QCOMPARE(app.MenuHandlerNames(),
                 QStringList({"WindowManual", "WindowMainwindow", "WindowAboutLiramond"}));
        QCOMPARE(app.GetMenuBar(), &MainMenuBar::Instance());
        QCOMPARE(app.Version().ShortVersion, QStringLiteral("2.00"));
        QCOMPARE(app.MajorVersion(), 2);
        QCOMPARE(app.MinorVersion(), 0);
        QCOMPARE(app.BugVersion(), 0);
        QCOMPARE(app.Version().StageCode, 3);
        QVERIFY(!Window::FindInstance<Window1>());
    }

    void lateStartupOpensTheMainWindowWithoutShow() {
        qApp->installEventFilter(&m_firstPaint);
        Runtime::RunFrameworkInitialization(LateStartup);
        Window1* window = Window::FindInstance<Window1>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(&Window1::Instance(), window);
        QCOMPARE(App().fonte, 1);
        QVERIFY(App().police.isEmpty());
    }

    // Adding them clears Qt's font cache: they are added right after the main window's first
    // paint, not before it.
    void theBundleFontsAreAddedAfterTheFirstPaint() {
        QTRY_VERIFY(m_firstPaint.painted);
        QVERIFY(!m_firstPaint.fontsAtFirstPaint);
        QTRY_VERIFY(BundleFontsAdded());
    }
};

LIRAMOND_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
