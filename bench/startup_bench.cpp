// One fresh start of a window, for bench/startup.py: prints the CLOCK_MONOTONIC time (ns) at which
// the first paint of the window was handed to the display (the paint and its flush both done),
// then, after SETTLE_MS of idle event loop, the peak resident memory (VmHWM, kB), then ends.
// Usage: startup_bench liramond|label|bare [SETTLE_MS]
//   liramond  the program's own start-up and main window
//   label     a plain Qt window of the same size with one line of text: it starts Qt's font system
//   bare      the same window without the text
// Left out: the process's teardown, and anything the display server does after the flush.
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long long PeakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Delivers each window-level event (expose, update request) itself, so it can tell when the
// delivery that carried the first paint, flush included, has ended.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(int settleMs)
        : m_settleMs(settleMs) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_paintedAt)
            return false;
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_sawPaint = true;
            return false;
        }
        if (!watched->isWindowType() || m_delivering)
            return false;
        m_delivering = true;
        m_sawPaint = false;
        const bool handled = static_cast<QObject*>(watched)->event(event);
        m_delivering = false;
        if (m_sawPaint) {
            m_paintedAt = MonotonicNs();
            QTimer::singleShot(m_settleMs, qApp, [this] {
                std::printf("%lld %lld\n", m_paintedAt, PeakResidentKb());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return handled;
    }

private:
    int m_settleMs;
    bool m_delivering = false;
    bool m_sawPaint = false;
    long long m_paintedAt = 0;
};
} // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "liramond";
    const int settleMs = argc > 2 ? std::atoi(argv[2]) : 0;
    Runtime::Start(argc, argv);
    FirstPaint probe(settleMs);
    qApp->installEventFilter(&probe);
    if (std::strcmp(mode, "liramond") != 0) {
        auto* window = new QWidget;
        window->resize(710, 664);
        if (std::strcmp(mode, "label") == 0)
            new QLabel(QStringLiteral("Click on the font to try it out"), window);
        window->show();
        return QApplication::exec();
    }
    Runtime::SetExecutablePath(QStringLiteral(LIRAMOND_BUNDLE_DIR "/bin/liramond"));
    EarlyStartup();
    Runtime::RunFrameworkInitialization(LateStartup);
    return QApplication::exec();
}
