#include "fonts/FontTable.h"
#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "tests/fixture/MainWindowClicks.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {
using TestEnvironment::LinkFolder;
using TestEnvironment::StateFile;

int LinksStanding() {
    int links = 0;
    for (const QString& file : FontTable::Files())
        links += QFileInfo(LinkFolder() + QLatin1Char('/') + file).isSymLink() ? 1 : 0;
    return links;
}
} // namespace

// A quit signal (a logout) in the middle of a click, which turns the event loop after every
// font: the state never says False while a link of the program's remains.
class ActivationQuitTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QDir(LinkFolder()).removeRecursively();
        QFile::remove(StateFile());
    }

    void aQuitInTheMiddleLeavesStateAndLinksInAgreement_data() {
        QTest::addColumn<bool>("activating");
        QTest::addColumn<int>("links"); // standing when the signal is sent
        QTest::newRow("activating, after the first link") << true << 1;
        QTest::newRow("activating, halfway") << true << 6;
        QTest::newRow("activating, after the last link") << true << 12;
        QTest::newRow("deactivating, after the first removal") << false << 11;
        QTest::newRow("deactivating, halfway") << false << 6;
    }

    void aQuitInTheMiddleLeavesStateAndLinksInAgreement() {
        QFETCH(bool, activating);
        QFETCH(int, links);
        if (!activating) { // activated in an earlier run
            QVERIFY(QDir().mkpath(LinkFolder()));
            for (const QString& family : TestEnvironment::FontTable())
                QVERIFY(
                    QFile::link(TestEnvironment::BundleFont(family),
                                LinkFolder() + QLatin1Char('/') + family + QStringLiteral(".ttf")));
            QVERIFY(QDir().mkpath(QFileInfo(StateFile()).path()));
            QFile state(StateFile());
            QVERIFY(state.open(QIODevice::WriteOnly));
            state.write("True\n");
        }
        TestEnvironment::StartProgram();
        QCOMPARE(Module1::Activated, !activating);

        // The signal goes at the loop's yield where that many links stand.
        bool signalled = false;
        QTimer atYield;
        connect(&atYield, &QTimer::timeout, this, [&] {
            const int standing = LinksStanding();
            if (!signalled && (activating ? standing >= links : standing <= links)) {
                signalled = true;
                ::kill(::getpid(), SIGTERM);
            }
        });
        atYield.start(0);
        QTimer::singleShot(0, this, [] { TestEnvironment::ClickActivateButton(); });
        QTimer::singleShot(20000, this, [] { QCoreApplication::exit(99); }); // a hang fails
        const int ended = Runtime::Run();
        atYield.stop();

        QVERIFY(signalled);
        QCOMPARE(ended, 0);
        QVERIFY(!Window::FindInstance<Window1>());
        const int standing = LinksStanding();
        QCOMPARE(TestEnvironment::ReadFile(StateFile()).contains("True"), standing > 0);
        // The click stopped at the quit: at most the item after the signal was done.
        if (activating)
            QVERIFY2(standing >= links && standing <= links + 1,
                     qPrintable(QString::number(standing)));
        else
            QVERIFY2(standing <= links && standing >= links - 1,
                     qPrintable(QString::number(standing)));
    }
};

int main(int argc, char** argv) {
    // The signal sent here is the program's to handle, not the test library's.
    return TestEnvironment::RunTests<ActivationQuitTest>(argc, argv,
                                                         {QStringLiteral("-nocrashhandler")});
}

#include "tst_activation_quit.moc"
