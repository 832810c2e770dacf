// One scroll step of the specimen against the floor: one QPainter::drawPixmap of the same picture,
// at the same place on the same window surface. Two figures: the whole step (the scroll bar's
// value changes, ValueChanged runs, the window repaints, the scroll bar's slider included) and the
// canvas's part alone (ValueChanged and the canvas's repaint), which has the 1.5 budget.
#include "Runtime.h"
#include "fonts/Window1.h"
#include "shell/Pictures.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The least any scroll step must do: copy the visible part of the picture once.
class Floor : public QWidget {
public:
    Floor(QWidget* parent, const QPixmap& picture)
        : QWidget(parent)
        , m_picture(picture) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, 700, 600);
    }
    void SetOffset(int offset) { m_offset = offset; }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter painter(this);
        painter.drawPixmap(0, -m_offset, m_picture);
    }

private:
    const QPixmap& m_picture;
    int m_offset = 0;
};

// Counts the paints a widget gets, to make sure every step really drew.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The values a run of steps goes through: down to the last row and back, each a change.
int ValueAt(int step) {
    const int phase = step % 18;
    return phase < 9 ? phase + 1 : 17 - phase;
}

template <class Step> double NanosecondsPerStep(int steps, Step step) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < steps; ++i) {
        step(i);
        QCoreApplication::processEvents();
    }
    return double(clock.nsecsElapsed()) / steps;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const int steps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 180;
    Runtime::Start(argc, argv);
    Runtime::SetExecutablePath(QStringLiteral(LIRAMOND_BUNDLE_DIR "/bin/liramond"));
    EarlyStartup();
    Runtime::RunFrameworkInitialization(LateStartup);

    Window1& window = Window1::Instance();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    const QPixmap& picture = *canvashandwriting();
    Floor& floor = *new Floor(window.Content(), picture); // the window owns it
    floor.hide();
    PaintCounter canvasPaints;
    window.Canvas1().installEventFilter(&canvasPaints);

    std::vector<double> scroll;
    std::vector<double> handlerOnly;
    std::vector<double> drawPixmap;
    bool failed = false;
    for (int round = 0; round < rounds; ++round) {
        floor.hide();
        QCoreApplication::processEvents();
        int before = canvasPaints.paints;
        scroll.push_back(
            NanosecondsPerStep(steps, [&](int i) { window.ScrollBar1().SetValue(ValueAt(i)); }));
        const int scrollPaints = canvasPaints.paints - before;
        // The canvas's part alone: ValueChanged's scroll and the canvas's repaint, without the
        // scroll bar redrawing its own slider.
        before = canvasPaints.paints;
        handlerOnly.push_back(NanosecondsPerStep(
            steps, [&](int) { window.ScrollBar1_ValueChanged(window.ScrollBar1()); }));
        const int handlerPaints = canvasPaints.paints - before;
        if (scrollPaints != steps || handlerPaints != steps) {
            std::fprintf(stderr, "the canvas painted %d and %d times in twice %d steps\n",
                         scrollPaints, handlerPaints, steps);
            failed = true;
            break;
        }

        floor.show();
        floor.raise();
        QCoreApplication::processEvents();
        const int floorBefore = floor.paints;
        drawPixmap.push_back(NanosecondsPerStep(steps, [&](int i) {
            floor.SetOffset(ValueAt(i) * 200);
            floor.update();
        }));
        if (floor.paints - floorBefore != steps) {
            std::fprintf(stderr, "the floor painted %d times in %d steps\n",
                         floor.paints - floorBefore, steps);
            failed = true;
            break;
        }
    }
    if (failed) {
        Runtime::Finish();
        return 1;
    }
    const double stepNs = Median(scroll);
    const double canvasNs = Median(handlerOnly);
    const double floorNs = Median(drawPixmap);
    std::printf("scroll step %.1f us (the canvas's part %.1f us), one drawPixmap %.1f us "
                "(medians of %d rounds of %d)\n",
                stepNs / 1000, canvasNs / 1000, floorNs / 1000, rounds, steps);
    std::printf("ratio %.2f, the canvas's part %.2f (budget 1.50)\n", stepNs / floorNs,
                canvasNs / floorNs);
    std::fflush(stdout);
    return Runtime::Finish() == 0 ? 0 : 1;
}
