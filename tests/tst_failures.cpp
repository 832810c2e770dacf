/*
 * Checks what happens when code uses the none parent of the root folder. Called directly, it
 * throws NilObjectException. From a button's action inside the event loop, it ends Runtime::Run
 * with status 1, leaving exactly one log entry and a message box naming the exception.
 */
#include "framework/FolderItem.h"
#include "framework/PushButton.h"
#include "framework/Runtime.h"
#include "framework/SystemLog.h"
#include "framework/UnhandledException.h"
#include "framework/Window.h"
#include "tests/fixture/TestEnvironment.h"

#include <QMessageBox>
#include <QtTest>

namespace {
class WindowWithAFaultyButton : public Window {
public:
    PushButton* button = nullptr;

protected:
    void Layout() override { ApplyProperties({.Width = 200, .Height = 100, .Title = "Faulty"}); }
    void CreateControls() override {
        button = new PushButton(Content());
        AddControl(*button, "Faulty");
        // Clicked by the test, this throws out of the event loop into the default handling.
        button->Action = [] {
            const FolderItem root("/");
            root.Parent()->Exists(); // the root has no parent
        };
    }
};
} // namespace

class FailuresTest : public QObject {
    Q_OBJECT
private slots:
    void usingANoneFileItemThrows() {
        const FolderItem root("/");
        QVERIFY(root.Parent().IsNone());
        QVERIFY_THROWS_EXCEPTION(NilObjectException, root.Parent()->Exists());
        QVERIFY(!FolderItem("/tmp").Parent().IsNone());
    }

    // The default treatment: a message to the log, a dialog naming the exception, a non-zero
    // end of the application; never a crash.
    void anEscapingExceptionEndsTheApplicationCleanly() {
        const TestEnvironment::CapturedLog log;
        auto& window = Window::SharedInstance<WindowWithAFaultyButton>();
        QString dialogText;
        // Records the text of the next modal message box and closes it, so Run can go on to its
        // end instead of waiting on the dialog.
        TestEnvironment::AnswerNextModal([&dialogText](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            dialogText = box ? box->text() : QString();
            modal->close();
        });
        QTimer::singleShot(0, &window, [&window] { window.button->click(); });
        // If the loop never ends, exit status 99 fails the comparison with 1 instead of hanging
        // the test.
        const QObject guard; // the timer ends with this test
        QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(99); });
        const int status = Runtime::Run();

        QCOMPARE(status, 1);
        QCOMPARE(Runtime::ExitStatus(), 1);
        QVERIFY2(dialogText.contains("NilObjectException"), qPrintable(dialogText));
        QCOMPARE(log.Entries().size(), 1);
        QVERIFY(log.Entries().first().contains("NilObjectException"));
    }
};

LIRAMOND_TEST_MAIN(FailuresTest)
#include "tst_failures.moc"
