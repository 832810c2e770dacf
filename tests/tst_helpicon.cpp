/*
 * Tests that the help icon, a 32×45 canvas in the main window, opens the manual window only when a
 * left press on it is released strictly inside its bounds, so the first row and column do not
 * count. Each test presses on the icon and then releases through Release or Click. Because cleanup
 * closes any open Manual after every test and data row, each one starts with no help window. The
 * tests also check that the window shows at (200, 200) with the bundle's index.html, that a second
 * click brings back the same window at that place, and that after OK the next click builds a new
 * one.
 */
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "help/Manual.h"
#include "tests/fixture/TestEnvironment.h"

#include <QPointer>
#include <QtTest>

namespace {

// QTest takes the point (0, 0) for "the widget's centre", so that one release is sent by hand.
void Release(QWidget& widget, const QPoint& at) {
    if (!at.isNull()) {
        QTest::mouseRelease(&widget, Qt::LeftButton, {}, at);
        return;
    }
    // Both the local and global positions are given, so the receiver sees the exact corner pixel.
    // The buttons argument is NoButton because none is held after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// The page the manual is expected to show: Resources/index.html under the bundle folder given by
// the test environment.
QUrl ManualAddress() {
    return QUrl::fromLocalFile(TestEnvironment::BundleDir() +
                               QStringLiteral("/Resources/index.html"));
}
} // namespace

class HelpIconTest : public QObject {
    Q_OBJECT
    Canvas& Icon() { return Window1::Instance().CvsInfo(); }

    void Click(const QPoint& at) {
        QTest::mousePress(&Icon(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(&Icon(), Qt::LeftButton, {}, at);
    }

private slots:
    void initTestCase() {
        TestEnvironment::StartProgram();
        // This pins the bounds the data rows rely on: (31, 44) is the last pixel inside, and x 32
        // or y 45 is the first outside.
        QCOMPARE(Icon().size(), QSize(32, 45));
    }
    void cleanup() { TestEnvironment::CloseOpenWindow<Manual>(); }

    void releaseOpensTheHelpWindowOnlyStrictlyInside_data() {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("opens");
        QTest::newRow("top-left pixel inside") << QPoint(1, 1) << true;
        QTest::newRow("bottom-right pixel inside") << QPoint(31, 44) << true;
        QTest::newRow("first column") << QPoint(0, 20) << false;
        QTest::newRow("first row") << QPoint(15, 0) << false;
        QTest::newRow("corner") << QPoint(0, 0) << false;
        QTest::newRow("right of the icon") << QPoint(32, 20) << false;
        QTest::newRow("below the icon") << QPoint(15, 45) << false;
        QTest::newRow("left of the icon") << QPoint(-3, 20) << false;
        QTest::newRow("above the icon") << QPoint(15, -1) << false;
        QTest::newRow("far away") << QPoint(-400, 900) << false;
    }
    void releaseOpensTheHelpWindowOnlyStrictlyInside() {
        QFETCH(QPoint, release);
        QFETCH(bool, opens);

        // The press is always well inside, so only the release point decides the outcome.
        QTest::mousePress(&Icon(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY2(!Window::FindInstance<Manual>(), "the press alone opens nothing");
        Release(Icon(), release);

        Manual* manual = Window::FindInstance<Manual>();
        QCOMPARE(manual != nullptr, opens);
        if (opens) {
            QVERIFY(manual->isVisible());
            QCOMPARE(manual->Left(), 200);
            QCOMPARE(manual->Top(), 200);
            QCOMPARE(manual->Webviewer().source(), ManualAddress());
        }
        // Counting visible windows also rules out a second or stray Manual besides the one found.
        QCOMPARE(TestEnvironment::VisibleWindows<Manual>(), opens ? 1 : 0);
    }

    void draggingOffTheIconCancelsTheClick() {
        QTest::mousePress(&Icon(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(&Icon(), QPoint(60, 80));
        QTest::mouseRelease(&Icon(), Qt::LeftButton, {}, QPoint(60, 80));
        QVERIFY(!Window::FindInstance<Manual>());

        // Coming back onto the icon before letting go counts as a click.
        QTest::mousePress(&Icon(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(&Icon(), QPoint(60, 80));
        // Moving back inside before the release is what turns the cancelled drag into a click.
        QTest::mouseMove(&Icon(), QPoint(20, 30));
        QTest::mouseRelease(&Icon(), Qt::LeftButton, {}, QPoint(20, 30));
        QVERIFY(Window::FindInstance<Manual>());
    }

    void clickingAgainBringsBackTheSameWindow() {
        Click(QPoint(16, 22));
        QPointer<Manual> first = Window::FindInstance<Manual>();
        QVERIFY(first);
        // Moving the window away lets the second click show that it is put back at (200, 200), not
        // merely left where it was.
        first->move(40, 50);

        Click(QPoint(16, 22));
        QCOMPARE(Window::FindInstance<Manual>(), first.data());
        QCOMPARE(TestEnvironment::VisibleWindows<Manual>(), 1);
        QCOMPARE(first->Left(), 200);
        QCOMPARE(first->Top(), 200);
    }

    void afterOkTheNextClickBuildsANewWindow() {
        Click(QPoint(16, 22));
        QPointer<Manual> first = Window::FindInstance<Manual>();
        QVERIFY(first);
        QTest::mouseClick(&first->PushButton1(), Qt::LeftButton);
        // Flushing deferred deletions lets the QPointer become null here if OK ended the window
        // through deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(!first, "OK ends the help window");
        QCOMPARE(TestEnvironment::VisibleWindows<Manual>(), 0);

        Click(QPoint(16, 22));
        Manual* second = Window::FindInstance<Manual>();
        QVERIFY(second);
        QCOMPARE(second->Left(), 200);
        QCOMPARE(second->Top(), 200);
        QCOMPARE(second->Webviewer().source(), ManualAddress());
        // A non-empty document shows the page was actually loaded, not just that its address was
        // set.
        QVERIFY(!second->Webviewer().document()->isEmpty());
    }
};

LIRAMOND_TEST_MAIN(HelpIconTest)
#include "tst_helpicon.moc"
