#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "help/Manual.h"
#include "shell/Pictures.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

// A screen of pixel ratio 2, set before the Qt application exists.
static const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

// On a screen of ratio 2 the pictures come from their drawings for ratio 2 and are drawn one
// picture pixel to one screen pixel, as sharp as the text around them.
class HiDpiTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(kScaled);
        TestEnvironment::StartProgram();
        QCOMPARE(Window1::Instance().devicePixelRatio(), 2.0);
    }

    void picturesComeAtRatioTwo_data() {
        QTest::addColumn<Picture>("picture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("specimen") << canvashandwriting() << QSize(700, 2400);
        QTest::newRow("help icon") << i1x() << QSize(32, 45);
        QTest::newRow("web brand") << tessilonbutton() << QSize(111, 34);
    }
    void picturesComeAtRatioTwo() {
        QFETCH(Picture, picture);
        QFETCH(QSize, size);
        QCOMPARE(picture->devicePixelRatio(), 2.0);
        QCOMPARE(picture->size(), size);
        QCOMPARE(picture->pixmap().size(), size * 2);
    }

    // The canvases hold those pictures and show their pixels unscaled.
    void theMainWindowShowsThemPixelForPixel() {
        Window1& window = Window1::Instance();
        QVERIFY(window.Canvas1().Backdrop() == canvashandwriting());
        QVERIFY(window.CvsInfo().Backdrop() == i1x());
        for (int value : {0, 5, 9}) {
            window.ScrollBar1().SetValue(value);
            const QImage shown = window.Canvas1().grab().toImage();
            QCOMPARE(shown.size(), QSize(1400, 1200));
            const QImage expected =
                canvashandwriting()->pixmap().toImage().copy(0, value * 400, 1400, 1200);
            QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                     expected.convertToFormat(QImage::Format_RGB32));
        }
    }

    void theHelpWindowShowsTheBrandPixelForPixel() {
        Manual& manual = Manual::Instance();
        QVERIFY(manual.Canvas1().Backdrop() == tessilonbutton());
        const QImage shown = manual.Canvas1().grab().toImage();
        QCOMPARE(shown.size(), QSize(222, 68));
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 tessilonbutton()->pixmap().toImage().convertToFormat(QImage::Format_RGB32));
        manual.close();
    }
};

LIRAMOND_TEST_MAIN(HiDpiTest)
#include "tst_hidpi.moc"
