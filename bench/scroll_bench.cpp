// One scroll step of the specimen, for bench/scroll.sh. Four sides, interleaved round by round:
//   whole step    the scroll bar's value changes, ValueChanged scrolls the canvas, the window
//                 repaints the canvas and the scroll bar's slider and flushes
//   canvas part   ValueChanged alone: the canvas's repaint and flush, the scroll bar untouched
//   plain step    the same step in a plain Qt window with the same two widgets: a QScrollBar whose
//                 valueChanged moves a widget that draws the same pixmap with one drawPixmap
//   plain part    that widget's repaint alone
// Each round times STEPS steps of each side (every step is checked to have painted); each round
// gives a pair of ratios (whole / plain step, canvas part / plain part), reported as medians with
// their spread. Left out: what the display server does after the flush.
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "shell/Pictures.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The plain Qt counterpart of the specimen canvas.
class PlainCanvas : public QWidget {
public:
    PlainCanvas(QWidget* parent, const QPixmap& picture)
        : QWidget(parent)
        , m_picture(picture) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, 700, 600);
    }
    void SetOffset(int offset) {
        m_offset = offset;
        update();
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).drawPixmap(0, -m_offset, m_picture);
    }

private:
    QPixmap m_picture;
    int m_offset = 0;
};

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The values a run of steps goes through: down to the last row and back, each a change.
int ValueAt(int step) {
    const int phase = step % 18;
    return phase < 9 ? phase + 1 : 17 - phase;
}

// Microseconds per step; fails unless every step painted the watched widget.
template <class Step> double MicrosecondsPerStep(int steps, const int& paints, Step step) {
    const int before = paints;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < steps; ++i) {
        step(i);
        QCoreApplication::processEvents();
    }
    const double us = double(clock.nsecsElapsed()) / steps / 1000;
    if (paints - before != steps) {
        std::fprintf(stderr, "%d paints in %d steps\n", paints - before, steps);
        std::exit(1);
    }
    return us;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Report(const char* what, const std::vector<double>& ratios) {
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    std::printf("  %s: median ratio %.2f (IQR %.2f-%.2f, min %.2f, max %.2f)\n", what,
                Median(ratios), sorted[n / 4], sorted[(3 * n) / 4 - (n % 4 == 0)], sorted.front(),
                sorted.back());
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

    QWidget& plain = *new QWidget; // Finish deletes it with the other windows
    plain.setFixedSize(710, 664);
    plain.move(800, 0); // beside the main window on a wide screen: neither hides the other
    QPixmap picture(700, 2400);
    picture.fill(Qt::white);
    auto* plainCanvas = new PlainCanvas(&plain, picture);
    auto* plainBar = new QScrollBar(Qt::Vertical, &plain);
    plainBar->setGeometry(700, 0, 10, 611);
    plainBar->setRange(0, 9);
    plainBar->setPageStep(20); // as the specimen's: the same slider to draw
    QObject::connect(plainBar, &QScrollBar::valueChanged, plainCanvas,
                     [plainCanvas](int v) { plainCanvas->SetOffset(v * 200); });
    plain.show();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    // The same pixels as the specimen, decoded and converted the way the program keeps them.
    QPainter(&picture).drawImage(0, 0, window.Canvas1().grab().toImage());
    plainCanvas->SetOffset(0);

    PaintCounter canvasPaints;
    window.Canvas1().installEventFilter(&canvasPaints);
    std::vector<double> whole, part, plainWhole, plainPart, wholeRatio, partRatio;
    for (int round = 0; round < rounds; ++round) {
        whole.push_back(MicrosecondsPerStep(
            steps, canvasPaints.paints, [&](int i) { window.ScrollBar1().SetValue(ValueAt(i)); }));
        plainWhole.push_back(MicrosecondsPerStep(steps, plainCanvas->paints,
                                                 [&](int i) { plainBar->setValue(ValueAt(i)); }));
        part.push_back(MicrosecondsPerStep(steps, canvasPaints.paints, [&](int) {
            window.ScrollBar1_ValueChanged(window.ScrollBar1());
        }));
        plainPart.push_back(MicrosecondsPerStep(
            steps, plainCanvas->paints, [&](int i) { plainCanvas->SetOffset(ValueAt(i) * 200); }));
        wholeRatio.push_back(whole.back() / plainWhole.back());
        partRatio.push_back(part.back() / plainPart.back());
    }
    std::printf("[%s] scroll step, medians of %d interleaved rounds of %d steps: whole step "
                "%.1f us (plain Qt %.1f us); the canvas's part %.1f us (plain widget %.1f us)\n",
                qPrintable(QGuiApplication::platformName()), rounds, steps, Median(whole),
                Median(plainWhole), Median(part), Median(plainPart));
    Report("whole step / plain Qt step", wholeRatio);
    Report("canvas's part / plain widget's part", partRatio);
    std::fflush(stdout);
    return Runtime::Finish() == 0 ? 0 : 1;
}
