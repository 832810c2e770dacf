#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into quit requests handled in the event loop, so that a
// logout ends the application as File > Quit does.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(std::function<void()> onQuitRequest);
    ~QuitSignals() override;

private:
    std::function<void()> m_onQuitRequest;
    QSocketNotifier* m_notifier = nullptr;
};
