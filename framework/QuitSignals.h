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
    // How much longer the watchdog waits for a hold to end: whatever happens, the process ends
    // within kGraceMs + kHoldMs of the signal (of running time: a stopped process waits).
    static constexpr int kHoldMs = 1000;

    // Tests give a longer grace, to tell the watchdog's end from a second signal's.
    explicit QuitSignals(std::function<void()> onQuitRequest, int graceMs = kGraceMs);
    ~QuitSignals() override;

    // The quit has finished the event loop: the watchdog stands down, and the next signal is a
    // first one again.
    void QuitDone();

    // A quit signal has come and its quit has not finished: work that keeps the event loop
    // waiting stops, and undoes what it did.
    static bool Pending();

    // While one lives, work is under way that must finish or be undone as a whole (a folder put
    // in place of another): a second signal or the watchdog does not end the process in its
    // middle but as soon as the last hold goes; the watchdog no later than kHoldMs after its
    // grace ran out.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

private:
    std::function<void()> m_onQuitRequest;
    QSocketNotifier* m_notifier = nullptr;
    std::thread m_watchdog;
};
