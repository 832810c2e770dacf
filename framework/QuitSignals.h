#pragma once

#include <QObject>
#include <functional>
#include <thread>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into quit requests handled in the event loop, so that a
// logout ends the application as File > Quit does. A logout must never hang on it: a second
// signal ends the process at once, and so does a watchdog when the quit has not finished the
// event loop within the grace time (a handler that blocks, a loop that keeps running).
class QuitSignals : public QObject {
    Q_OBJECT
public:
    static constexpr int kGraceMs = 800;

    explicit QuitSignals(std::function<void()> onQuitRequest);
    ~QuitSignals() override;

    // The quit has finished the event loop: the watchdog stands down, and the next signal is a
    // first one again.
    void QuitDone();

private:
    std::function<void()> m_onQuitRequest;
    QSocketNotifier* m_notifier = nullptr;
    std::thread m_watchdog;
};
