#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "shell/Pictures.h"
#include "shell/Startup.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

// The specimen is decoded a band at a time: the main window's canvas must paint exactly the same
// whatever part of the picture has been decoded when it paints.
namespace {
QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// What the canvas shows at scroll value v, from a picture decoded whole beforehand.
QImage Expected(int v) {
    const Picture reference = Pictures::OpenFromApp(QStringLiteral("canvashandwriting.png"), "png");
    return Rgb(reference->pixmap().toImage()).copy(0, v * 200, 700, 600);
}
} // namespace

class SpecimenBandsTest : public QObject {
    Q_OBJECT
private slots:
    // No event loop turn yet: nothing has been drawn, nothing decoded after the first band.
    void initTestCase() {
        EarlyStartup();
        Runtime::RunFrameworkInitialization(LateStartup);
        QVERIFY(!canvashandwriting()->isComplete());
    }

    // Scrolled before the rest of the picture is ready: the paint decodes what it shows.
    void aScrollBeforeTheRestIsReadyPaintsTheWholeView_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("allDecoded");
        QTest::newRow("last rows first") << 9 << false;
        QTest::newRow("back to the top") << 0 << false;
        QTest::newRow("across the two middle bands") << 4 << true;
    }
    void aScrollBeforeTheRestIsReadyPaintsTheWholeView() {
        QFETCH(int, value);
        QFETCH(bool, allDecoded);
        Window1& window = Window1::Instance();
        window.ScrollBar1().SetValue(value);
        QCOMPARE(Rgb(window.Canvas1().grab().toImage()), Expected(value));
        QCOMPARE(canvashandwriting()->isComplete(), allDecoded);
    }

    // Once the picture is decoded, every view is as before.
    void theRestFollowsInTheEventLoop() {
        QTRY_VERIFY(canvashandwriting()->isComplete());
        Window1& window = Window1::Instance();
        for (int value = 0; value <= 9; ++value) {
            window.ScrollBar1().SetValue(value);
            QCOMPARE(Rgb(window.Canvas1().grab().toImage()), Expected(value));
        }
    }

    // After a drawing, only the bands next to it follow in the event loop, one per turn; the
    // farther ones wait until a drawing nears them, so they take no memory meanwhile.
    void onlyTheNeighboursOfTheViewFollow() {
        const Picture fresh = Pictures::OpenFromApp(QStringLiteral("canvashandwriting.png"), "png");
        const auto drawn = [&](int value) { fresh->pixmap(QRectF(0, value * 200, 700, 600)); };
        const auto settled = [] {
            for (int turn = 0; turn < 20; ++turn)
                QCoreApplication::processEvents();
        };
        QCOMPARE(fresh->decodedBands(), 1);
        drawn(0);
        QTRY_COMPARE(fresh->decodedBands(), 2);
        settled();
        QCOMPARE(fresh->decodedBands(), 2);
        drawn(1); // rows 200-800: the second band is shown, the third is next to it
        QTRY_COMPARE(fresh->decodedBands(), 3);
        settled();
        QCOMPARE(fresh->decodedBands(), 3);
        QVERIFY(!fresh->isComplete());
        drawn(9);
        QVERIFY(fresh->isComplete());
    }

    // A jump past the decoded bands decodes what it shows at once, then its neighbours.
    void aJumpDecodesWhatItShowsThenItsNeighbours() {
        const Picture fresh = Pictures::OpenFromApp(QStringLiteral("canvashandwriting.png"), "png");
        fresh->pixmap(QRectF(0, 1800, 700, 600));
        QCOMPARE(fresh->decodedBands(), 2);
        QTRY_COMPARE(fresh->decodedBands(), 3);
        QCOMPARE(Rgb(fresh->pixmap(QRectF(0, 1200, 700, 600)).toImage()).copy(0, 1200, 700, 1200),
                 Rgb(Pictures::OpenFromApp(QStringLiteral("canvashandwriting.png"), "png")
                         ->pixmap()
                         .toImage())
                     .copy(0, 1200, 700, 1200));
    }

    // The first view needs the first band only.
    void aFreshPictureDecodesOnlyWhatIsShown() {
        const Picture fresh = Pictures::OpenFromApp(QStringLiteral("canvashandwriting.png"), "png");
        QCOMPARE(fresh->size(), QSize(700, 2400));
        fresh->pixmap(QRectF(0, 0, 700, 600));
        QVERIFY(!fresh->isComplete());
        fresh->pixmap();
        QVERIFY(fresh->isComplete());
    }
};

LIRAMOND_TEST_MAIN(SpecimenBandsTest)
#include "tst_specimenbands.moc"
