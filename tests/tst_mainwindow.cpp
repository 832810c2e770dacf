/*
 * Qt Test checks of the main window that the program start creates: its design (content size,
 * title, background, title-bar buttons, fixed size), its seven controls with their creation order,
 * widget class and place in the content area, and their properties and tab order. Slots run in
 * declaration order. initTestCase must come first because every other slot reads that one window.
 * The quit slot must stay last because it runs the event loop until the window closes.
 */
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "shell/App.h"
#include "shell/Pictures.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Starts the program once for all slots; later slots find the window it made instead of
    // building one.
    void initTestCase() { TestEnvironment::StartProgram(); }

    void windowDesign() {
        // FindInstance looks up the live Window1; Instance() must then return that same object.
        Window1* window = Window::FindInstance<Window1>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(&Window1::Instance(), window);
        QCOMPARE(window->Content()->size(), QSize(710, 664));
        QCOMPARE(window->windowTitle(), QStringLiteral("Liramond"));
        QCOMPARE(window->Content()->palette().color(QPalette::Window), QColor(226, 226, 226));
        QVERIFY(window->Content()->autoFillBackground());
        // Close and minimize buttons are required and maximize is forbidden, in line with the
        // fixed size checked below.
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(window->minimumSize(), window->maximumSize()); // not resizable
    }

    // Each row's tag is a control's Name(). Its rectangle is in Content() coordinates, and its
    // class is the meta-object class name of the control's widget.
    void controlsInCreationOrder_data() {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("className");
        QTest::newRow("Canvas1") << QRect(0, 0, 700, 600) << "Canvas";
        QTest::newRow("ScrollBar1") << QRect(700, 0, 10, 611) << "ScrollBar";
        QTest::newRow("Label1") << QRect(20, 621, 180, 20) << "Label";
        QTest::newRow("PBExtractFontFiles") << QRect(251, 621, 177, 20) << "PushButton";
        QTest::newRow("PbActivate") << QRect(560, 621, 140, 20) << "PushButton";
        QTest::newRow("CvsInfo") << QRect(478, 618, 32, 45) << "Canvas";
        // LblHelp lies inside CvsInfo (x 478 to 510, y 618 to 663), its parent; locally it sits at
        // (2, 27), since 480 - 478 = 2 and 645 - 618 = 27.
        QTest::newRow("LblHelp") << QRect(480, 645, 28, 20) << "Label";
    }

    void controlsInCreationOrder() {
        QFETCH(QRect, geometry);
        QFETCH(QString, className);
        Window1& window = Window1::Instance();
        // The data tag doubles as the control name, so a row's tag must match the control's Name()
        // exactly.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const std::vector<Control*>& controls = window.Controls();
        const auto position = std::find_if(controls.begin(), controls.end(),
                                           [&](Control* c) { return c->Name() == name; });
        QVERIFY(position != controls.end());
        // Expected creation order; for example "CvsInfo" must be at index 5 of Controls().
        static const QStringList order = {
            "Canvas1",    "ScrollBar1", "Label1", "PBExtractFontFiles",
            "PbActivate", "CvsInfo",    "LblHelp"};
        QCOMPARE(position - controls.begin(), order.indexOf(name));
        QWidget& widget = (*position)->Widget();
        QCOMPARE(QString::fromLatin1(widget.metaObject()->className()), className);
        // mapTo walks the widget's origin up through its parents to Content(), so nested widgets
        // such as LblHelp are compared in the same coordinates as the rows; Content() must be an
        // ancestor.
        const QRect inContent(widget.mapTo(window.Content(), QPoint(0, 0)), widget.size());
        QCOMPARE(inContent, geometry);
    }

    void controlProperties() {
        Window1& window = Window1::Instance();
        QCOMPARE(window.Label1().text(), QStringLiteral("Click on the font to try it out"));
        QCOMPARE(window.PBExtractFontFiles().Caption(), QStringLiteral("Save the font files"));
        QCOMPARE(window.LblHelp().text(), QStringLiteral("Help"));
        QCOMPARE(window.LblHelp().parentWidget(), &window.CvsInfo());
        QVERIFY(window.LblHelp().alignment().testFlag(Qt::AlignHCenter));
        QCOMPARE(window.LblHelp().font().pointSize(), 10);
        QCOMPARE(window.ScrollBar1().Value(), 0);
        QCOMPARE(window.ScrollBar1().minimum(), 0);
        QCOMPARE(window.ScrollBar1().maximum(), 9);
        QCOMPARE(window.Canvas1().focusPolicy(), Qt::NoFocus);
        QCOMPARE(window.CvsInfo().focusPolicy(), Qt::NoFocus);
        QVERIFY(window.Canvas1().Backdrop() == canvashandwriting());
        QVERIFY(window.CvsInfo().Backdrop() == i1x());
        // Tab goes from the scroll bar to the two buttons, in that order.
        const auto nextTabStop = [](QWidget* from) {
            // Follows the focus chain past widgets whose policy lacks Qt::TabFocus; the chain must
            // contain a tab stop for the loop to end.
            QWidget* next = from->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            return next;
        };
        QCOMPARE(nextTabStop(&window.ScrollBar1()), &window.PBExtractFontFiles());
        QCOMPARE(nextTabStop(&window.PBExtractFontFiles()), &window.PbActivate());
    }

    // Last: closing the main window ends the application.
    void closingQuitsWithStatusZero() {
        Window1& window = Window1::Instance();
        // The zero-delay timer queues the close, so it fires only once Runtime::Run has entered
        // the event loop.
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        const QObject guard; // the timer ends with this test
        // If the loop still runs after ten seconds, it exits with 99 so the comparison below fails
        // instead of hanging; guard owns the timer, so the timer is dropped when the test returns.
        QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(99); });
        QCOMPARE(Runtime::Run(), 0);
        // Once the loop has ended, no Window1 instance may remain.
        QVERIFY(!Window::FindInstance<Window1>());
    }
};

LIRAMOND_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
