#include "Runtime.h"
#include "TestEnvironment.h"
#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "help/Manual.h"
#include "shell/App.h"
#include "shell/MainMenuBar.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {
void Choose(const char* itemName) {
    MainMenuBar::Instance().Lookup(itemName)->Action()->trigger();
}

QString StateText() {
    QFile file(TestEnvironment::DataHome() + "/example.tessilon.liramond/activated.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class AppCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::StartProgram(); }

    void aboutShowsTheVersionWithOneButton() {
        QString message;
        QStringList visibleButtons;
        bool applicationModal = false;
        TestEnvironment::AnswerNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            message = box->text();
            applicationModal = box->windowModality() == Qt::ApplicationModal;
            for (QAbstractButton* button : box->buttons())
                if (button->isVisible())
                    visibleButtons << button->text();
            box->buttons().first()->click();
        });
        Choose("WindowAboutLiramond");
        QCOMPARE(message, QStringLiteral("Liramond App Version 2.00"));
        QCOMPARE(visibleButtons, QStringList{"OK"});
        QVERIFY(applicationModal);
    }

    void mainWindowShowsTheOpenWindow() {
        Window1* before = &Window1::Instance();
        before->showMinimized();
        Choose("WindowMainwindow");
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
        QPointer<Manual> closed = first;
        first->close();
        QTRY_VERIFY(closed.isNull());
        Choose("WindowManual");
        QVERIFY(Window::FindInstance<Manual>());
        QVERIFY(Window::FindInstance<Manual>()->isVisible());
        Window::FindInstance<Manual>()->close();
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
        QTimer::singleShot(0, [] { Choose("FileQuit"); });
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
        QCOMPARE(Runtime::Run(), 0);
        QVERIFY(!Window::FindInstance<Window1>());
        QCOMPARE(StateText().contains("True"), activated);
        QVERIFY(!StateText().isEmpty());
    }
};

LIRAMOND_TEST_MAIN(AppCommandsTest)
#include "tst_appcommands.moc"
