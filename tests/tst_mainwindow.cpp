#include "Runtime.h"
#include "TestEnvironment.h"
#include "fonts/Window1.h"
#include "shell/App.h"

#include <QtTest>

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::StartProgram(); }

    void opensAtStartUpWithItsDesign() {
        Window1* window = Window::FindInstance<Window1>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->Content()->size(), QSize(710, 664));
        QCOMPARE(window->windowTitle(), QStringLiteral("Liramond"));
    }
};

LIRAMOND_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
