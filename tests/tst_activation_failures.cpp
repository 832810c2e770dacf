/*
 * Checks that a deactivation blocked by a user's own file where one of the program's links stood
 * is reported and then ends the run. The program starts once for the class, each test begins with
 * an empty captured log, and cleanup stops any pending modal answer and removes a plain file a
 * failed check may have left. The test activates, replaces one link with a real copy of the font,
 * and registers an answer for the next message box. That answer records the box's texts, its
 * parent and whether quitting had begun. A second click then deactivates, and the test checks the
 * message, the log, the quit, the files left behind and the saved state.
 */
#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "framework/FolderItem.h"
#include "framework/Runtime.h"
#include "framework/SystemLog.h"
#include "framework/UnhandledException.h"
#include "tests/fixture/MainWindowClicks.h"
#include "tests/fixture/TestEnvironment.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

namespace {
using TestEnvironment::BundleFont;
using TestEnvironment::ClickActivateButton;
using TestEnvironment::LinkFolder;
using TestEnvironment::ReadFile;
using TestEnvironment::StateFolder;

// QDir::System is in the filter alongside Files, so entries of any kind in the link folder are
// counted, not only regular files.
int LinkCount() {
    return int(QDir(LinkFolder()).entryInfoList(QDir::System | QDir::Files).size());
}
} // namespace

// A failure that ends the run.
class ActivationFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::StartProgram(); }

    void init() { m_log.Clear(); }

    // What a failed check left in the way goes.
    void cleanup() {
        TestEnvironment::StopAnswering();
        // Only a regular file is removed; if a symlink stands there, it is left alone.
        const QString own = LinkFolder() + QStringLiteral("/Fennoch.ttf");
        if (QFileInfo(own).isFile() && !QFileInfo(own).isSymLink())
            QVERIFY(QFile::remove(own));
    }

    // The user's own file where the program's link was: it stays; the message says which font
    // and why before the program quits, and the state keeps saying "activated".
    void aFailedDeactivationIsToldAndNotRecorded() {
        // The first click shows its own confirmation; that one is closed unanswered.
        TestEnvironment::CloseNextModal();
        ClickActivateButton();
        QVERIFY(Module1::Activated);
        // Twelve links stand once every font is activated.
        QCOMPARE(LinkCount(), 12);
        const QString own = LinkFolder() + QStringLiteral("/Fennoch.ttf");
        QVERIFY(QFile::remove(own));
        QVERIFY(QFile::copy(BundleFont(QStringLiteral("Fennoch")), own));

        QString message;
        QString explanation;
        QWidget* parent = nullptr;
        // Starting at true means that if the box never appears, the check that quitting had not
        // begun fails instead of passing.
        bool quittingWhileShown = true;
        TestEnvironment::AnswerNextModal([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                message = box->text();
                explanation = box->informativeText();
                parent = box->parentWidget();
                quittingWhileShown = Runtime::IsQuitting();
                // The first button closes the box, so the second click can return and the quit can
                // proceed.
                box->buttons().constFirst()->click();
            }
        });
        ClickActivateButton();

        QCOMPARE(message, QStringLiteral("Some fonts could not be deactivated."));
        QVERIFY2(explanation.contains(QStringLiteral(
                     "Fennoch.ttf: another file of that name is in the font folder.")),
                 qPrintable(explanation));
        QVERIFY(!explanation.contains(QStringLiteral("Brisvane")));
        QVERIFY(parent && qobject_cast<Window1*>(parent->window()));
        QVERIFY(!quittingWhileShown);
        QCOMPARE(m_log.Entries(),
                 QStringList{QStringLiteral("Problem with font ") +
                             FolderItem(BundleFont(QStringLiteral("Fennoch"))).ShellPath()});
        QVERIFY(Runtime::IsQuitting());
        QVERIFY(!Window::FindInstance<Window1>());
        QVERIFY(!QFileInfo(own).isSymLink());
        QCOMPARE(ReadFile(own), ReadFile(BundleFont(QStringLiteral("Fennoch"))));
        // The loop went on with the other files; the state says what the next start offers.
        QCOMPARE(LinkCount(), 1);
        QVERIFY(Module1::Activated);
        QVERIFY(ReadFile(TestEnvironment::StateFile()).contains("True"));
    }

private:
    TestEnvironment::CapturedLog m_log;
};

LIRAMOND_TEST_MAIN(ActivationFailuresTest)
#include "tst_activation_failures.moc"
