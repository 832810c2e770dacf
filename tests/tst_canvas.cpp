/*
 * Tests Canvas by grabbing it as an image and reading pixels back. Pictures and direct painter
 * calls made in its Paint callback must appear over the backdrop set with SetBackdrop. A picture
 * with a device pixel ratio of 2 must be placed and cropped in its own units. The opaque-paint
 * attribute must be set only while an opaque backdrop covers the whole canvas. Each test fills
 * pictures with one flat colour through Filled and compares pixels with Near, so a sampled pixel
 * shows which layer ended up on top.
 */
#include "framework/Canvas.h"
#include "framework/Runtime.h"
#include "tests/fixture/TestEnvironment.h"

#include <QPainter>
#include <QtTest>

namespace {
constexpr QRgb kBehind = 0xffff0000; // the parent's background
constexpr QRgb kBackdrop = 0xff0000ff;
constexpr QRgb kPicture = 0xff00ff00;
constexpr QRgb kRaw = 0xffffff00;

// Builds a Picture of one flat colour. A colour with alpha below 255 needs a format with an alpha
// channel, because RGB32 would drop the translucency and make the picture opaque.
Picture Filled(QSize size, QColor color) {
    QImage image(size, color.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    image.fill(color);
    return Picture(std::make_shared<const PictureImage>(QPixmap::fromImage(image)));
}

// Compares only red, green and blue, each within 2 of the expected value, so rounding in blending
// and the alpha byte of the grabbed pixel never fail a row.
bool Near(QRgb actual, QRgb expected) {
    return std::abs(qRed(actual) - qRed(expected)) <= 2 &&
           std::abs(qGreen(actual) - qGreen(expected)) <= 2 &&
           std::abs(qBlue(actual) - qBlue(expected)) <= 2;
}

enum class Drawing {
    Nothing,
    Cover,
    CoverShifted,
    LeftHalf,
    LowerPart,
    Translucent,
    Faded,
    RawOnly
};
} // namespace

// Registers the enum with Qt's meta-type system so QTest can hold it in a data column.
Q_DECLARE_METATYPE(Drawing)

// Whatever Paint draws lies over the backdrop, exactly as if the backdrop had been drawn first.
class CanvasTest : public QObject {
    Q_OBJECT
private slots:
    void paintLiesOverTheBackdrop_data() {
        QTest::addColumn<Drawing>("drawing");
        QTest::addColumn<QRgb>("topLeft");
        QTest::addColumn<QRgb>("bottomRight");
        QTest::newRow("nothing drawn") << Drawing::Nothing << kBackdrop << kBackdrop;
        QTest::newRow("opaque picture over all") << Drawing::Cover << kPicture << kPicture;
        QTest::newRow("larger picture drawn higher")
            << Drawing::CoverShifted << kPicture << kPicture;
        QTest::newRow("picture over the left half") << Drawing::LeftHalf << kPicture << kBackdrop;
        QTest::newRow("picture drawn lower") << Drawing::LowerPart << kBackdrop << kPicture;
        // Blending the picture's green 255 at alpha 128 gives 255 × 128/255 = 128 green, and keeps
        // 127/255 of the backdrop's blue channel of 255, which is 127.
        QTest::newRow("translucent picture")
            << Drawing::Translucent << qRgb(0, 128, 127) << qRgb(0, 128, 127);
        // Painter opacity of 128/255 applied to the opaque picture must blend exactly as the
        // alpha-128 picture does, hence the same expected values.
        QTest::newRow("painter faded first")
            << Drawing::Faded << qRgb(0, 128, 127) << qRgb(0, 128, 127);
        QTest::newRow("painter used directly") << Drawing::RawOnly << kRaw << kBackdrop;
    }

    void paintLiesOverTheBackdrop() {
        QFETCH(Drawing, drawing);
        QFETCH(QRgb, topLeft);
        QFETCH(QRgb, bottomRight);
        QWidget parent;
        parent.resize(60, 60);
        parent.setPalette(QPalette(QColor(kBehind)));
        parent.setAutoFillBackground(true);
        Canvas canvas(&parent);
        // The canvas sits at (10, 10) in the 60 × 60 parent. Parent pixel (12, 12) is canvas pixel
        // (2, 2), (47, 47) is canvas pixel (37, 37), and (5, 5) lies outside the canvas on the
        // parent's own fill.
        canvas.setGeometry(10, 10, 40, 40);
        canvas.SetBackdrop(Filled({40, 40}, QColor(kBackdrop)));
        const Picture opaque = Filled({40, 40}, QColor(kPicture));
        // The lambda captures drawing and opaque by reference, and the grab below renders the
        // canvas, so both must stay alive until then.
        canvas.Paint = [&](Graphics& g) {
            switch (drawing) {
            case Drawing::Nothing:
                break;
            case Drawing::Cover:
                g.DrawPicture(opaque, 0, 0);
                break;
            case Drawing::CoverShifted:
                // At 80 rows tall placed at y = -20, the picture spans canvas rows -20 to 59 and
                // still covers all 40 rows.
                g.DrawPicture(Filled({40, 80}, QColor(kPicture)), 0, -20);
                break;
            case Drawing::LeftHalf:
                g.DrawPicture(Filled({20, 40}, QColor(kPicture)), 0, 0);
                break;
            case Drawing::LowerPart:
                // Drawn from row 10 down, the picture leaves canvas row 2 on the backdrop and
                // covers row 37.
                g.DrawPicture(opaque, 0, 10);
                break;
            case Drawing::Translucent:
                g.DrawPicture(Filled({40, 40}, QColor(0, 255, 0, 128)), 0, 0);
                break;
            case Drawing::Faded:
                g.Painter().setOpacity(128 / 255.0);
                g.DrawPicture(opaque, 0, 0);
                break;
            case Drawing::RawOnly:
                g.Painter().fillRect(0, 0, 10, 10, QColor(kRaw));
                break;
            }
        };
        const QImage shot = parent.grab().toImage();
        // On failure the message is the grabbed pixel in hexadecimal.
        QVERIFY2(Near(shot.pixel(12, 12), topLeft),
                 qPrintable(QString::number(shot.pixel(12, 12), 16)));
        QVERIFY2(Near(shot.pixel(47, 47), bottomRight),
                 qPrintable(QString::number(shot.pixel(47, 47), 16)));
        QVERIFY(Near(shot.pixel(5, 5), kBehind));
    }

    // A picture for ratio 2 measures in its own size, half its pixels: the natural size and a
    // part of it are given in those units.
    void picturesForRatioTwoMeasureInTheirOwnSize_data() {
        QTest::addColumn<QRectF>("source"); // -10000 for the natural size
        QTest::addColumn<QRgb>("left");
        QTest::addColumn<QRgb>("right");
        QTest::newRow("whole") << QRectF(0, 0, -10000, -10000) << kPicture << kBackdrop;
        // In its own units this is the right half, which is all one colour. Read as raw pixels, x
        // 20 to 40 would fall inside the left 40 pixel columns and both samples would be kPicture,
        // so this row tells the two readings apart.
        QTest::newRow("its right half, stretched")
            << QRectF(20, 0, 20, 40) << kBackdrop << kBackdrop;
        QTest::newRow("its left half, stretched") << QRectF(0, 0, 20, 40) << kPicture << kPicture;
    }
    void picturesForRatioTwoMeasureInTheirOwnSize() {
        QFETCH(QRectF, source);
        QFETCH(QRgb, left);
        QFETCH(QRgb, right);
        // 80 x 80 pixels, 40 x 40 in its own size: the left half in one colour, the right in
        // another.
        QImage image(80, 80, QImage::Format_RGB32);
        image.fill(QColor(kBackdrop));
        QPainter(&image).fillRect(0, 0, 40, 80, QColor(kPicture));
        QPixmap pixmap = QPixmap::fromImage(image);
        // With ratio 2, the 80-pixel image measures 40 × 40, as the QCOMPARE below confirms on the
        // Picture.
        pixmap.setDevicePixelRatio(2);
        const Picture sharp(std::make_shared<const PictureImage>(pixmap));
        QCOMPARE(sharp->size(), QSize(40, 40));
        Canvas canvas(nullptr);
        canvas.resize(40, 40);
        canvas.Paint = [&](Graphics& g) {
            // The row's width chooses between drawing at the natural size and stretching the
            // chosen part over the full 40 × 40 canvas.
            const bool whole = source.width() == Graphics::kNaturalSize;
            g.DrawPicture(sharp, 0, 0, whole ? Graphics::kNaturalSize : 40,
                          whole ? Graphics::kNaturalSize : 40, source.x(), source.y(),
                          source.width(), source.height());
        };
        const QImage shot = canvas.grab().toImage();
        QCOMPARE(shot.size(), QSize(40, 40));
        // x 5 falls in the canvas's left half and x 35 in its right half, so each half of the
        // drawn result is sampled once.
        QVERIFY2(Near(shot.pixel(5, 20), left), qPrintable(QString::number(shot.pixel(5, 20), 16)));
        QVERIFY2(Near(shot.pixel(35, 20), right),
                 qPrintable(QString::number(shot.pixel(35, 20), 16)));
    }

    // Only an opaque backdrop over the whole canvas spares painting what lies behind it.
    void opaqueOnlyWhenTheBackdropHidesAll_data() {
        QTest::addColumn<QSize>("backdrop");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("opaque");
        QTest::newRow("opaque, same size") << QSize(40, 40) << 255 << true;
        QTest::newRow("opaque, larger") << QSize(40, 400) << 255 << true;
        // One row short of the canvas leaves a strip uncovered, so the parent must paint behind
        // it.
        QTest::newRow("opaque, shorter") << QSize(40, 39) << 255 << false;
        QTest::newRow("translucent") << QSize(40, 40) << 128 << false;
    }

    void opaqueOnlyWhenTheBackdropHidesAll() {
        QFETCH(QSize, backdrop);
        QFETCH(int, alpha);
        QFETCH(bool, opaque);
        QWidget parent;
        parent.setPalette(QPalette(QColor(kBehind)));
        parent.setAutoFillBackground(true);
        Canvas canvas(&parent);
        canvas.setGeometry(10, 10, 40, 40);
        QColor color(kBackdrop);
        color.setAlpha(alpha);
        canvas.SetBackdrop(Filled(backdrop, color));
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Read once the parent has been shown and exposed, with the canvas at its 40 × 40
        // geometry.
        QCOMPARE(canvas.testAttribute(Qt::WA_OpaquePaintEvent), opaque);
        // At 500 rows tall even the 400-row backdrop no longer reaches the bottom, so every row
        // must drop the attribute.
        canvas.resize(40, 500);
        QVERIFY(!canvas.testAttribute(Qt::WA_OpaquePaintEvent));
        // Only the translucent row lets the parent through. 128/255 of the backdrop's blue 255
        // gives 128, and 127/255 of the parent's red 255 gives 127.
        if (alpha < 255) {
            const QImage shot = parent.grab().toImage();
            QVERIFY(Near(shot.pixel(20, 20), qRgb(127, 0, 128))); // the parent shows through
        }
    }
};

LIRAMOND_TEST_MAIN(CanvasTest)
#include "tst_canvas.moc"
