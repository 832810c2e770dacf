// Loaded into a window program through LD_PRELOAD (bench/startup.py, bench/click.py), the same
// way into Liramond and into its floors, so both sides pay for the same watching. It prints lines
// starting with "probe " on stdout:
//   probe paint NS rss KB hwm KB threads N
//       NS: the CLOCK_MONOTONIC time at which the delivery that carried the first paint of a
//       window ended (paint and flush done); then, after LIRAMOND_PROBE_SETTLE ms of idle event
//       loop, the resident size, its peak, and the number of threads.
// With LIRAMOND_PROBE=paint the process then ends through SIGTERM, as a user's logout ends it;
// with LIRAMOND_PROBE_END=exit it ends (_exit) as soon as the first paint is done, for profiling
// what comes before it alone.
// With LIRAMOND_PROBE=click it reads commands on stdin, one a line, and answers each:
//   click   presses and releases the mouse over the button whose caption ends in "fonts", then
//           waits until the process is idle again: "probe click CPU_MS WALL_MS sheet 0|1", the
//           CPU time of every thread of the process from the press until idle, the wall time,
//           and whether a message box showed meanwhile
//   answer  pushes the shown message box's first button and waits until idle: "probe answered"
//   quit    ends the process through SIGTERM
// Idle: kQuietPolls polls in a row, kPollMs apart, each finding that the process's CPU time grew
// by less than kQuietCpuNs since the one before. The CPU time is counted up to the end of that
// quiet stretch, so it includes the polls themselves, on both sides alike. Each poll's wake-up
// costs the process 0.05-0.2 ms (0.3-0.5 ms now and then), so the threshold stands well above
// that: at 0.15 ms the polls alone broke the stretch at random, and every restart added another
// ten polls (about 1 ms) to one side or the other.
#include <QAbstractButton>
#include <QApplication>
#include <QBasicTimer>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace {
constexpr int kPollMs = 10;
constexpr int kQuietPolls = 10;
constexpr long long kQuietCpuNs = 500000;

long long Now(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

QByteArray Status(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "-1";
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0);
    return "-1";
}

void Say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Calls back once the process's CPU time has stopped growing, with the CPU time then and at the
// last poll that found the process busy (the quiet stretch that tells idleness aside).
class IdleWait : public QObject {
public:
    void Start(std::function<void(long long cpuNs, long long busyNs)> done) {
        m_done = std::move(done);
        m_last = Now(CLOCK_PROCESS_CPUTIME_ID);
        m_busy = m_last;
        m_quiet = 0;
        m_timer.start(kPollMs, this);
    }

protected:
    void timerEvent(QTimerEvent*) override {
        const long long now = Now(CLOCK_PROCESS_CPUTIME_ID);
        m_quiet = now - m_last < kQuietCpuNs ? m_quiet + 1 : 0;
        if (m_quiet == 0)
            m_busy = now;
        m_last = now;
        if (m_quiet < kQuietPolls)
            return;
        m_timer.stop();
        auto done = std::move(m_done);
        done(now, m_busy);
    }

private:
    QBasicTimer m_timer;
    long long m_last = 0;
    long long m_busy = 0;
    int m_quiet = 0;
    std::function<void(long long, long long)> m_done;
};

class Probe : public QObject {
public:
    Probe() {
        const QByteArray mode = qgetenv("LIRAMOND_PROBE");
        m_clicks = mode == "click";
        m_settleMs = qEnvironmentVariableIntValue("LIRAMOND_PROBE_SETTLE");
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
            m_sheetShown = true;
        if (m_paintedAt)
            return false;
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_sawPaint = true;
            return false;
        }
        if (!watched->isWindowType() || m_delivering)
            return false;
        // Delivers the window's event itself, to tell when the delivery that painted has ended.
        m_delivering = true;
        m_sawPaint = false;
        const bool handled = watched->event(event);
        m_delivering = false;
        if (m_sawPaint) {
            m_paintedAt = Now(CLOCK_MONOTONIC);
            if (qgetenv("LIRAMOND_PROBE_END") == "exit")
                _exit(0);
            QTimer::singleShot(m_settleMs, this, &Probe::Settled);
        }
        return handled;
    }

private:
    void Settled() {
        Say("probe paint " + QByteArray::number(m_paintedAt) + " rss " + Status("VmRSS:") +
            " hwm " + Status("VmHWM:") + " threads " + Status("Threads:"));
        if (!m_clicks) {
            std::raise(SIGTERM);
            return;
        }
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(input, &QSocketNotifier::activated, this, &Probe::Command);
    }

    void Command() {
        char line[64] = {};
        const ssize_t got = ::read(STDIN_FILENO, line, sizeof line - 1);
        const QByteArray command = QByteArray(line, got > 0 ? int(got) : 0).trimmed();
        if (got <= 0 || command == "quit")
            std::raise(SIGTERM);
        else if (command == "click")
            Click();
        else if (command == "answer")
            Answer();
    }

    static QAbstractButton* FontsButton() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                for (auto* button : window->findChildren<QAbstractButton*>())
                    if (button->isVisible() && button->text().endsWith(QLatin1String("fonts")))
                        return button;
        return nullptr;
    }

    void Click() {
        QAbstractButton* button = FontsButton();
        if (!button) {
            Say("probe error no button");
            return;
        }
        QWindow* window = button->window()->windowHandle();
        const QPointF at = button->mapTo(button->window(), button->rect().center());
        const QPointF global = button->mapToGlobal(button->rect().center());
        m_sheetShown = false;
        const long long wall = Now(CLOCK_MONOTONIC);
        const long long cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                window,
                new QMouseEvent(type, at, at, global, Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        m_idle.Start([this, wall, cpu](long long idleAt, long long busyUntil) {
            Say("probe click " + QByteArray::number((idleAt - cpu) / 1e6, 'f', 3) + ' ' +
                QByteArray::number((Now(CLOCK_MONOTONIC) - wall) / 1e6, 'f', 1) + " sheet " +
                (m_sheetShown ? "1" : "0") + " busy " +
                QByteArray::number((busyUntil - cpu) / 1e6, 'f', 3));
        });
    }

    void Answer() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
                QMetaObject::invokeMethod(box->buttons().constFirst(), &QAbstractButton::click,
                                          Qt::QueuedConnection);
        m_idle.Start([](long long, long long) { Say("probe answered"); });
    }

    bool m_clicks = false;
    int m_settleMs = 0;
    bool m_delivering = false;
    bool m_sawPaint = false;
    bool m_sheetShown = false;
    long long m_paintedAt = 0;
    IdleWait m_idle;
};

void StartProbe() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        new Probe; // lives as long as the process
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
