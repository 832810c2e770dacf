#include "Runtime.h"
#include "TestEnvironment.h"
#include "fonts/Window1.h"
#include "shell/App.h"
#include "shell/MainMenuBar.h"
#include "shell/Startup.h"

#include <QFontDatabase>
#include <QtTest>

class StartupTest : public QObject {
    Q_OBJECT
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
        Runtime::RunFrameworkInitialization(LateStartup);
        Window1* window = Window::FindInstance<Window1>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(&Window1::Instance(), window);
        QCOMPARE(App().fonte, 1);
        QVERIFY(App().police.isEmpty());
    }

    // They are added in the event loop's first turn, after the main window has been drawn.
    void theBundleFontsAreUsableInTheProcess() {
        Runtime::DoEvents();
        const QStringList families = QFontDatabase::families();
        for (const char* family : {"Brisvane", "Dorvessa", "JorvanneItalic"})
            QVERIFY2(families.contains(QLatin1String(family)), family);
    }
};

LIRAMOND_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
