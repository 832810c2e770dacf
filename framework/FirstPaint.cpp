#include "framework/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {
// Watches the application's events until the first paint, then lets the action follow the
// delivery that painted (and flushed) and removes itself.
class Watcher : public QObject {
public:
    explicit Watcher(std::function<void()> action)
        : m_action(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(m_action));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};
} // namespace

namespace FirstPaint {

void Then(std::function<void()> action) {
    QCoreApplication* app = QCoreApplication::instance();
    auto* watcher = new Watcher(std::move(action));
    watcher->setParent(app);
    app->installEventFilter(watcher);
}

} // namespace FirstPaint
