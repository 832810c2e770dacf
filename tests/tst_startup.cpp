/*
 * Checks the program's start in its two stages. Before it, no application object exists. The early
 * stage makes the application object with its menu handlers, menu bar and version, but no main
 * window. The late stage, run through the framework's initialization, opens and shows the main
 * window. StartEarly and StartLate each run their stage at most once and record what they saw, so
 * every test can call them and the results carry over between tests. FirstPaintWatch, installed on
 * the whole application before the late stage, notes whether the bundle fonts were already added
 * when the first widget painted.
 */
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "shell/App.h"
#include "shell/MainMenuBar.h"
#include "shell/Startup.h"
#include "tests/fixture/TestEnvironment.h"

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
        // Returns false so that the paint still reaches the widget; the filter only watches.
        return false;
    }
};
} // namespace

class StartupTest : public QObject {
    Q_OBJECT
    FirstPaintWatch m_firstPaint;

private slots:
    // Each test takes the start as far as it needs; what an earlier stage showed is kept.
    void initTestCase() {
        try {
            // Before any start, App() throws NilObjectException; the flag keeps that result for
            // the first test.
            App();
        } catch (const NilObjectException&) {
            m_noApplicationBeforeTheStart = true;
        }
    }

    void applicationObjectComesBeforeItsHandlers() {
        QVERIFY(m_noApplicationBeforeTheStart);
        StartEarly();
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
        QVERIFY(!m_windowAfterEarlyStartup);
    }

    void lateStartupOpensTheMainWindowWithoutShow() {
        StartLate();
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
        StartLate();
        QTRY_VERIFY(m_firstPaint.painted);
        QVERIFY(!m_firstPaint.fontsAtFirstPaint);
        QTRY_VERIFY(BundleFontsAdded());
    }

private:
    void StartEarly() {
        if (m_earlyDone)
            return;
        EarlyStartup();
        m_earlyDone = true;
        m_windowAfterEarlyStartup = Window::FindInstance<Window1>() != nullptr;
    }
    void StartLate() {
        StartEarly();
        if (m_lateDone)
            return;
        qApp->installEventFilter(&m_firstPaint);
        Runtime::RunFrameworkInitialization(LateStartup);
        m_lateDone = true;
    }

    bool m_noApplicationBeforeTheStart = false;
    bool m_earlyDone = false;
    // Starts true, so the first test fails unless StartEarly ran and found no main window.
    bool m_windowAfterEarlyStartup = true;
    bool m_lateDone = false;
};

LIRAMOND_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
