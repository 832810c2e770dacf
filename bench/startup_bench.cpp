// Prints the CLOCK_MONOTONIC time (ns) of the first paint of a window, then ends.
// "liramond": the program's own start-up and main window; "bare": an empty Qt window;
// "text": the same window with one line of text, which starts Qt's font system.
#include "Runtime.h"
#include "fonts/Window1.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && !m_done) {
            m_done = true;
            // Report once this paint has been handled.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    std::printf("%lld\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_done = false;
};
} // namespace

int main(int argc, char** argv) {
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    const bool text = argc > 1 && std::strcmp(argv[1], "text") == 0;
    Runtime::Start(argc, argv);
    FirstPaint probe;
    qApp->installEventFilter(&probe);
    if (bare || text) {
        auto* window = new QWidget;
        window->resize(710, 664);
        if (text)
            new QLabel(QStringLiteral("Click on the font to try it out"), window);
        window->show();
        QApplication::exec();
        return Runtime::Finish();
    }
    Runtime::SetExecutablePath(QStringLiteral(LIRAMOND_BUNDLE_DIR "/bin/liramond"));
    EarlyStartup();
    Runtime::RunFrameworkInitialization(LateStartup);
    QApplication::exec();
    return Runtime::Finish();
}
