/*
 * Tests the main window's specimen view, where a scroll bar holding 0 to 9 sets how far down the
 * canvas shows the picture, a press picks a row and opens Play, and wheel input moves the bar.
 * Each test sets the value on the one Window1 instance and attaches a ScrollRecorder and a
 * ValueChangedCounter. It then calls a handler directly or sends a real Qt event, and compares the
 * value, the picked row, the recorded scrolls and the change count. cleanup closes Play and
 * returns the bar to 0, so no test depends on the one before it.
 */
#include "fonts/Play.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "shell/App.h"
#include "shell/Pictures.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

using Scrolls = QList<qint64>;

namespace {
// Counts the scroll bar's ValueChanged events while the window's own handler still runs.
class ValueChangedCounter {
public:
    // The lambda captures this, so the counter must stay where it was built while installed; the
    // destructor puts the saved handler back, which is why each test keeps it local to its body.
    explicit ValueChangedCounter(ScrollBar& bar)
        : m_bar(bar)
        , m_original(bar.ValueChanged) {
        m_bar.ValueChanged = [this] {
            ++m_count;
            // Forwarding to the saved handler keeps the window's own reaction, so scrolls caused
            // by ValueChanged still reach any ScrollRecorder.
            m_original();
        };
    }
    ~ValueChangedCounter() { m_bar.ValueChanged = m_original; }
    int Count() const { return m_count; }

private:
    ScrollBar& m_bar;
    std::function<void()> m_original;
    int m_count = 0;
};

// The vertical distances of the canvas's scroll requests, in order.
class ScrollRecorder {
public:
    explicit ScrollRecorder(Canvas& canvas) {
        // m_context is the receiver, so destroying the recorder destroys it and breaks the
        // connection; later scroll requests cannot reach a dead recorder.
        QObject::connect(&canvas, &Canvas::scrollRequested, &m_context,
                         [this](qint64 dx, qint64 dy) {
                             // A failed QCOMPARE here returns from the lambda only, but the
                             // failure is still recorded against the running test.
                             QCOMPARE(dx, qint64(0));
                             m_distances << dy;
                         });
    }
    Scrolls Distances() const { return m_distances; }

private:
    QObject m_context;
    Scrolls m_distances;
};

// Sends a vertical angle delta at the widget's centre, with no pixel delta; sendEvent delivers it
// before returning, so the value can be checked on the next line.
void SendWheel(QWidget& widget, int angleDeltaY) {
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent wheel(at, widget.mapToGlobal(at), QPoint(), QPoint(0, angleDeltaY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
}

// Grabbed and decoded images may differ in format, and QImage equality fails on differing formats,
// so both sides are converted before comparing.
QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}
} // namespace

class SpecimenTest : public QObject {
    Q_OBJECT
private slots:
    // Waits until the window is exposed so that grabs and events reach a shown canvas.
    void initTestCase() {
        TestEnvironment::StartProgram();
        QVERIFY(QTest::qWaitForWindowExposed(&Window1::Instance()));
        // Where the window opened, before any test scrolled or clicked.
        m_openedAt = {Window1::Instance().ScrollBar1().Value(), App().fonte};
    }

    void cleanup() {
        TestEnvironment::CloseOpenWindow<Play>();
        // Setting 0 also scrolls the canvas back, so each test starts from the top view.
        Window1::Instance().ScrollBar1().SetValue(0);
    }

    void opensAtTheTop() {
        // The bar's value and App().fonte as they were at start-up, not after any test has run.
        QCOMPARE(m_openedAt.first, qint64(0));
        QCOMPARE(m_openedAt.second, qint64(1));
    }

    void pressPicksTheRowUnderThePointer_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("y");
        QTest::addColumn<qint64>("fonte");
        // Rows are 200 pixels high: y 0 to 199 is row 1, 200 to 399 row 2, and 400 to 599 row 3.
        // The expected row is the value plus that row, so value 9 with y 400 gives 12.
        for (const qint64 value : {0, 9}) {
            const std::pair<qint64, qint64> rows[] = {{0, 1},   {199, 1}, {200, 2},
                                                      {399, 2}, {400, 3}, {599, 3}};
            for (const auto& [y, row] : rows)
                QTest::addRow("value %lld, y %lld", value, y) << value << y << value + row;
        }
    }

    void pressPicksTheRowUnderThePointer() {
        QFETCH(qint64, value);
        QFETCH(qint64, y);
        QFETCH(qint64, fonte);
        Window1& window = Window1::Instance();
        window.ScrollBar1().SetValue(value);
        // -1 is not a possible result, so the next comparison proves that the press wrote the row.
        App().fonte = -1;
        QCOMPARE(window.Canvas1_MouseDown(window.Canvas1(), 350, y), false);
        QCOMPARE(App().fonte, fonte);
        Play* play = Window::FindInstance<Play>();
        QVERIFY(play);
        QVERIFY(play->isVisible());
        // Play opens at the same place whatever row was pressed.
        QCOMPARE(play->geometry().topLeft(), QPoint(200, 200));
    }

    // Over the canvas the scroll comes first, with the value from before; one unit is one row.
    void wheelOverTheCanvas_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("deltaY");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<Scrolls>("scrolls");
        // The first scroll is deltaY minus the old value × 200. For value 8 and deltaY 3 that is 3
        // − 1600 = −1597; the value is held at 9, so ValueChanged adds a scroll to −1800.
        QTest::newRow("held at the last row")
            << qint64(8) << qint64(3) << qint64(9) << Scrolls{-1597, -1800};
        QTest::newRow("one row down") << qint64(0) << qint64(1) << qint64(1) << Scrolls{1, -200};
        // The value is already 0, so there is no ValueChanged and only the first scroll, −2 − 0.
        QTest::newRow("up at the top") << qint64(0) << qint64(-2) << qint64(0) << Scrolls{-2};
        QTest::newRow("sideways") << qint64(5) << qint64(0) << qint64(5) << Scrolls{-1000};
        QTest::newRow("up two rows")
            << qint64(5) << qint64(-2) << qint64(3) << Scrolls{-1002, -600};
    }

    void wheelOverTheCanvas() {
        QFETCH(qint64, value);
        QFETCH(qint64, deltaY);
        QFETCH(qint64, after);
        QFETCH(Scrolls, scrolls);
        Window1& window = Window1::Instance();
        window.ScrollBar1().SetValue(value);
        ScrollRecorder recorder(window.Canvas1());
        ValueChangedCounter changes(window.ScrollBar1());
        QCOMPARE(window.Canvas1_MouseWheel(window.Canvas1(), 10, 10, 0, deltaY), false);
        QCOMPARE(window.ScrollBar1().Value(), after);
        QCOMPARE(recorder.Distances(), scrolls);
        // ValueChanged is raised only when the value actually moved.
        QCOMPARE(changes.Count(), value == after ? 0 : 1);
    }

    // Over the scroll bar the value is set first, by a 200th of a row per unit, truncated
    // toward zero; the scroll uses the value the bar now holds.
    void wheelOverTheScrollBar_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("deltaY");
        QTest::addColumn<qint64>("after");
        QTest::newRow("5.75 truncates") << qint64(5) << qint64(150) << qint64(5);
        QTest::newRow("one row down") << qint64(5) << qint64(200) << qint64(6);
        QTest::newRow("4.995 truncates") << qint64(5) << qint64(-1) << qint64(4);
        QTest::newRow("one row up") << qint64(5) << qint64(-200) << qint64(4);
        QTest::newRow("just over a row up") << qint64(5) << qint64(-201) << qint64(3);
        QTest::newRow("-0.005 at the top") << qint64(0) << qint64(-1) << qint64(0);
        QTest::newRow("-0.995 at the top") << qint64(0) << qint64(-199) << qint64(0);
        // 9 + 400/200 = 11, held to 9 by the bar's upper bound, so nothing changes.
        QTest::newRow("held at the last row") << qint64(9) << qint64(400) << qint64(9);
    }

    void wheelOverTheScrollBar() {
        QFETCH(qint64, value);
        QFETCH(qint64, deltaY);
        QFETCH(qint64, after);
        Window1& window = Window1::Instance();
        window.ScrollBar1().SetValue(value);
        ScrollRecorder recorder(window.Canvas1());
        ValueChangedCounter changes(window.ScrollBar1());
        QCOMPARE(window.ScrollBar1_MouseWheel(window.ScrollBar1(), 5, 5, 0, deltaY), false);
        QCOMPARE(window.ScrollBar1().Value(), after);
        // A change scrolls once through ValueChanged, then the handler scrolls to the same place.
        const int changed = value == after ? 0 : 1;
        QCOMPARE(changes.Count(), changed);
        // Builds a list of changed + 1 copies; for 5 to 6 it holds two scrolls of −1200, and for
        // an unchanged value one scroll to −value × 200.
        QCOMPARE(recorder.Distances(), Scrolls(changed + 1, -(after * 200)));
    }

    // The bar holds the value within 0 to 9 and raises ValueChanged once for each change only.
    void valueIsHeldWithinItsBounds_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("set");
        QTest::addColumn<qint64>("held");
        QTest::newRow("beyond the end") << qint64(0) << qint64(11) << qint64(9);
        QTest::newRow("beyond the end again") << qint64(9) << qint64(11) << qint64(9);
        QTest::newRow("below the start") << qint64(3) << qint64(-5) << qint64(0);
        // Multiplying a qint64 keeps the product 64-bit before it is held to 9.
        QTest::newRow("far beyond") << qint64(3) << qint64(1) * 1000000 << qint64(9);
        QTest::newRow("unchanged") << qint64(4) << qint64(4) << qint64(4);
        QTest::newRow("within") << qint64(4) << qint64(7) << qint64(7);
    }

    void valueIsHeldWithinItsBounds() {
        QFETCH(qint64, start);
        QFETCH(qint64, set);
        QFETCH(qint64, held);
        ScrollBar& bar = Window1::Instance().ScrollBar1();
        bar.SetValue(start);
        ValueChangedCounter changes(bar);
        bar.SetValue(set);
        QCOMPARE(bar.Value(), held);
        QCOMPARE(changes.Count(), start == held ? 0 : 1);
    }

    // A page step (20) is more than the whole range: one page goes straight to a bound.
    void pageMovesToABound_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("action");
        QTest::addColumn<qint64>("held");
        QTest::newRow("page down")
            << qint64(0) << int(QAbstractSlider::SliderPageStepAdd) << qint64(9);
        QTest::newRow("page down from the middle")
            << qint64(4) << int(QAbstractSlider::SliderPageStepAdd) << qint64(9);
        QTest::newRow("page up") << qint64(9) << int(QAbstractSlider::SliderPageStepSub)
                                 << qint64(0);
        QTest::newRow("line down")
            << qint64(4) << int(QAbstractSlider::SliderSingleStepAdd) << qint64(5);
    }

    void pageMovesToABound() {
        QFETCH(qint64, start);
        QFETCH(int, action);
        QFETCH(qint64, held);
        Window1& window = Window1::Instance();
        window.ScrollBar1().SetValue(start);
        ScrollRecorder recorder(window.Canvas1());
        ValueChangedCounter changes(window.ScrollBar1());
        // Drives the slider action the way the scroll bar's arrows and track do, so the page step
        // is applied by the slider itself.
        window.ScrollBar1().triggerAction(QAbstractSlider::SliderAction(action));
        QCOMPARE(window.ScrollBar1().Value(), held);
        // Each row starts away from the bound it reaches, so every action changes the value
        // exactly once.
        QCOMPARE(changes.Count(), 1);
        // Only the ValueChanged scroll occurs; no handler scroll comes first on this path.
        QCOMPARE(recorder.Distances(), Scrolls{-(held * 200)});
    }

    // The canvas shows the specimen from row v + 1: the picture drawn v × 200 pixels up.
    void paintShowsTheRowsFromTheValue_data() {
        QTest::addColumn<qint64>("value");
        QTest::newRow("top") << qint64(0);
        QTest::newRow("one down") << qint64(1);
        QTest::newRow("middle") << qint64(5);
        QTest::newRow("last view") << qint64(9);
    }

    void paintShowsTheRowsFromTheValue() {
        QFETCH(qint64, value);
        Window1& window = Window1::Instance();
        // Starting from a different value makes the next SetValue a real change, so exactly one
        // scroll is recorded.
        window.ScrollBar1().SetValue(value == 0 ? 1 : 0);
        ScrollRecorder recorder(window.Canvas1());
        window.ScrollBar1().SetValue(value);
        QCOMPARE(recorder.Distances(), Scrolls{-(value * 200)});

        // 2400 pixels make twelve 200-pixel rows and a view shows three, so value 9 shows 1800 to
        // 2400, the last three.
        const QImage specimen = Rgb(canvashandwriting()->pixmap().toImage());
        QCOMPARE(specimen.size(), QSize(700, 2400));
        const QImage expected = specimen.copy(0, int(value) * 200, 700, 600);
        // Without this the comparison could pass for every value if all views looked alike.
        if (value != 0)
            QVERIFY(expected != specimen.copy(0, 0, 700, 600)); // the rows tell views apart
        QCOMPARE(Rgb(window.Canvas1().grab().toImage()), expected);
    }

    // Platform events: a wheel notch over the canvas is one row; a press picks the row below.
    void realWheelAndPressOnTheCanvas() {
        Window1& window = Window1::Instance();
        ScrollRecorder recorder(window.Canvas1());
        // A notch of −120 reaches the canvas handler as a deltaY of 1: the first scroll is 1 − 0 ×
        // 200, then ValueChanged scrolls to −200.
        SendWheel(window.Canvas1(), -120); // one notch towards the user: later rows
        QCOMPARE(window.ScrollBar1().Value(), 1);
        QCOMPARE(recorder.Distances(), (Scrolls{1, -200}));
        SendWheel(window.Canvas1(), -240);
        QCOMPARE(window.ScrollBar1().Value(), 3);
        SendWheel(window.Canvas1(), 120);
        QCOMPARE(window.ScrollBar1().Value(), 2);

        // The value is 2 here and y 450 lies in the third row (400 to 599), so 2 + 3 = 5.
        QTest::mouseClick(&window.Canvas1(), Qt::LeftButton, {}, QPoint(350, 450));
        QCOMPARE(App().fonte, qint64(5)); // rows 3 to 5 are shown; the third is pressed
        QVERIFY(Window::FindInstance<Play>());
        QCOMPARE(Play::Instance().geometry().topLeft(), QPoint(200, 200));
    }

    // Real wheel events over either control: one notch moves one row either way, and a
    // touchpad's small movements add up to whole notches. Nothing else moves the value.
    void realWheelMovesOneRowPerNotch_data() {
        QTest::addColumn<bool>("overScrollBar");
        QTest::addColumn<QList<int>>("angleDeltas");
        QTest::addColumn<qint64>("after");
        for (const bool bar : {false, true}) {
            const char* over = bar ? "scroll bar" : "canvas";
            QTest::addRow("%s, one notch down", over) << bar << QList<int>{-120} << qint64(5);
            QTest::addRow("%s, one notch up", over) << bar << QList<int>{120} << qint64(3);
            QTest::addRow("%s, two notches down", over) << bar << QList<int>{-240} << qint64(6);
            QTest::addRow("%s, touchpad down", over)
                << bar << QList<int>{-30, -30, -30, -30} << qint64(5);
            // 4 × 40 = 160 is one notch up, with 40 left over for later events.
            QTest::addRow("%s, touchpad up", over)
                << bar << QList<int>{40, 40, 40, 40} << qint64(3);
            // −100 does not reach a notch of 120, so the value stays at 4.
            QTest::addRow("%s, less than a notch", over) << bar << QList<int>{-100} << qint64(4);
        }
    }

    void realWheelMovesOneRowPerNotch() {
        QFETCH(bool, overScrollBar);
        QFETCH(QList<int>, angleDeltas);
        QFETCH(qint64, after);
        Window1& window = Window1::Instance();
        ScrollBar& bar = window.ScrollBar1();
        // The cast gives both branches the same type, since the bar and the canvas are different
        // widget classes.
        QWidget& target = overScrollBar ? static_cast<QWidget&>(bar) : window.Canvas1();
        bar.SetValue(4);
        ValueChangedCounter changes(bar);
        ScrollRecorder recorder(window.Canvas1());
        for (const int delta : angleDeltas)
            SendWheel(target, delta);
        QCOMPARE(bar.Value(), after);
        QCOMPARE(changes.Count(), after == 4 ? 0 : 1);
        QCOMPARE(recorder.Distances().last(), -(after * 200));
        // The rest of a touchpad movement waits for more: back to a whole notch either way.
        for (const int delta : angleDeltas)
            SendWheel(target, -delta);
        // Reversing gives 40 − 160 = −120, exactly one notch down, so 160 up and 160 back return
        // to 4; −100 then +100 sums to 0 and never moves.
        QCOMPARE(bar.Value(), 4);
    }

private:
    // −1 is not a value the bar holds nor a row picked, so opensAtTheTop fails if initTestCase did
    // not record the start.
    std::pair<qint64, qint64> m_openedAt{-1, -1}; // the scroll bar's value and the row picked
};

LIRAMOND_TEST_MAIN(SpecimenTest)
#include "tst_specimen.moc"
