// Times the activate button's two clicks on the twelve fonts, each until a new process lists the
// fonts (or no longer lists them). Run through bench/activation.sh, which sets up a throw-away
// HOME and fontconfig configuration and compares with links made from the shell.
#include "Runtime.h"
#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "shell/Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <cstdio>

namespace {
const QStringList kFamilies = {QStringLiteral("Brisvane"),
                               QStringLiteral("Cordelin"),
                               QStringLiteral("Dorvessa"),
                               QStringLiteral("Elvask"),
                               QStringLiteral("Fennoch"),
                               QStringLiteral("Galvire"),
                               QStringLiteral("Hestrin"),
                               QStringLiteral("Iverlach"),
                               QStringLiteral("Jorvanne"),
                               QStringLiteral("JorvanneBold"),
                               QStringLiteral("JorvanneBoldItalic"),
                               QStringLiteral("JorvanneItalic")};

int OursListed() {
    QProcess list;
    list.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
    list.waitForFinished(60000);
    QStringList families;
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n'))
        for (const QString& family : line.split(','))
            families << family.trimmed();
    int listed = 0;
    for (const QString& family : kFamilies)
        listed += families.contains(family) ? 1 : 0;
    return listed;
}

// Stops the clock when the confirmation shows and answers it.
class SheetWatcher : public QObject {
public:
    QElapsedTimer* clock = nullptr;
    qint64 shownAt = -1;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(object);
        if (box && event->type() == QEvent::Show && shownAt < 0) {
            shownAt = clock->nsecsElapsed();
            QMetaObject::invokeMethod(box->buttons().constFirst(), &QAbstractButton::click,
                                      Qt::QueuedConnection);
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <bundle folder> <runs>\n", argv[0]);
        return 2;
    }
    Runtime::Start(argc, argv);
    Runtime::SetExecutablePath(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/bin/liramond"));
    QCoreApplication::setApplicationName(QStringLiteral("Liramond"));
    EarlyStartup();
    Runtime::RunFrameworkInitialization(LateStartup);
    PushButton& button = Window1::Instance().PbActivate();

    SheetWatcher watcher;
    qApp->installEventFilter(&watcher);
    const int runs = QString::fromLocal8Bit(argv[2]).toInt();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        watcher.clock = &clock;
        watcher.shownAt = -1;
        clock.start();
        button.Push();
        const qint64 work = watcher.shownAt;
        QElapsedTimer listing;
        listing.start();
        const int listedAfterActivation = OursListed();
        const qint64 activation = work + listing.nsecsElapsed();

        clock.restart();
        button.Push();
        const qint64 undo = clock.nsecsElapsed();
        listing.restart();
        const int listedAfterDeactivation = OursListed();
        const qint64 deactivation = undo + listing.nsecsElapsed();

        if (work < 0 || listedAfterActivation != kFamilies.size() || listedAfterDeactivation != 0 ||
            Module1::Activated) {
            std::fprintf(stderr, "run %d went wrong: sheet %s, listed %d then %d\n", run,
                         work < 0 ? "missing" : "shown", listedAfterActivation,
                         listedAfterDeactivation);
            return 1;
        }
        std::printf("%.3f %.3f\n", activation / 1e6, deactivation / 1e6);
        std::fflush(stdout);
    }
    return Runtime::Finish();
}
