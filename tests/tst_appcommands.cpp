/*
 * Exercises the menu commands: About, the main window, the manual and Quit. The program starts
 * once for the whole class. Each command is reached by triggering the action of a named menu item,
 * and cleanup stops any pending message answer and closes a manual left open. The quit test runs
 * the event loop itself, with a guard that ends it with exit code 99 if the quit never finishes.
 */
#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "help/Manual.h"
#include "shell/App.h"
#include "shell/MainMenuBar.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

namespace {
// Triggers the action of the menu item with the given name, as a menu choice would.
void Choose(const char* itemName) {
    MainMenuBar::Instance().Lookup(itemName)->Action()->trigger();
}

QByteArray StateText() {
    return TestEnvironment::ReadFile(TestEnvironment::StateFile());
}
} // namespace

class AppCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::StartProgram(); }

    void cleanup() {
        TestEnvironment::StopAnswering();
        TestEnvironment::CloseOpenWindow<Manual>();
    }

    void aboutShowsTheVersionWithOneButton() {
        const auto about = TestEnvironment::AnswerNextMessage();
        Choose("WindowAboutLiramond");
        QVERIFY(about->shown);
        QCOMPARE(about->message, QStringLiteral("Liramond App Version 2.00"));
        QCOMPARE(about->visibleButtons, QStringList{"OK"});
        QCOMPARE(about->modality, Qt::ApplicationModal);
    }

    void mainWindowShowsTheOpenWindow() {
        Window1* before = &Window1::Instance();
        before->showMinimized();
        Choose("WindowMainwindow");
        // The command brings back the existing window rather than making another.
        QCOMPARE(&Window1::Instance(), before);
        QVERIFY(before->isVisible());
        QVERIFY(!before->isMinimized());
    }

    void manualShowsTheOpenWindowAndANewOneAfterClosing() {
        QVERIFY(!Window::FindInstance<Manual>());
        Choose("WindowManual");
        Manual* first = Window::FindInstance<Manual>();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        Choose("WindowManual");
        QCOMPARE(Window::FindInstance<Manual>(), first);
        // The guarded pointer becomes null once the closed window is deleted, which QTRY_VERIFY
        // waits for.
        QPointer<Manual> closed = first;
        first->close();
        QTRY_VERIFY(closed.isNull());
        Choose("WindowManual");
        QVERIFY(Window::FindInstance<Manual>());
        QVERIFY(Window::FindInstance<Manual>()->isVisible());
    }

    void quittingSavesTheFlagAndIsNeverCancelled_data() {
        QTest::addColumn<bool>("activated");
        QTest::newRow("activated") << true;
        QTest::newRow("not activated") << false;
    }

    void quittingSavesTheFlagAndIsNeverCancelled() {
        QFETCH(bool, activated);
        Window1::Instance();
        Module1::Activated = activated;
        // The timers go with this row: a guard left pending must not end a later row's loop.
        QObject row;
        QTimer::singleShot(0, &row, [] { Choose("FileQuit"); });
        QTimer::singleShot(10000, &row, [] { QCoreApplication::exit(99); });
        // Only a quit from the menu gives 0; the guard's 99 means the quit did not finish in ten
        // seconds.
        QCOMPARE(Runtime::Run(), 0);
        QVERIFY(!Window::FindInstance<Window1>());
        QCOMPARE(StateText().contains("True"), activated);
        // The state file is written on quit even when the flag is false.
        QVERIFY(!StateText().isEmpty());
    }
};

LIRAMOND_TEST_MAIN(AppCommandsTest)
#include "tst_appcommands.moc"
