/*
 * Checks the picture accessors and Pictures::OpenFromApp. A compiled-in picture is opened once and
 * an equal Picture is returned on later calls, with its known size. A picture stored as numbered
 * band files is opened by its own name and reads the same whether or not its first band is
 * compressed. Using an empty Picture throws NilObjectException.
 */
#include "framework/Runtime.h"
#include "shell/Pictures.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    // The icon's name has no extension: the content tells the format.
    void compiledInPicturesAreOpenedOnceAndKept() {
        const Picture specimen = canvashandwriting();
        QVERIFY(specimen);
        // A second call must give a Picture equal to the first, which shows it was kept rather
        // than opened again.
        QVERIFY(canvashandwriting() == specimen);
        QCOMPARE(specimen->size(), QSize(700, 2400));
        QVERIFY(i1x());
        QCOMPARE(i1x()->size(), QSize(32, 45));
        QVERIFY(tessilonbutton() == tessilonbutton());
        QCOMPARE(tessilonbutton()->size(), QSize(111, 34));
    }

    // The specimen is carried in bands, found by the picture's own name wherever they lie; the
    // first is compiled in uncompressed, and a compressed one in its place reads the same.
    void aPictureInBandsIsOpenedByItsName_data() {
        QTest::addColumn<bool>("firstCompressed");
        QTest::newRow("first band uncompressed, as compiled in") << false;
        QTest::newRow("every band compressed") << true;
    }
    void aPictureInBandsIsOpenedByItsName() {
        QFETCH(bool, firstCompressed);
        QTemporaryDir temporary;
        const QDir folder(temporary.filePath("pictures.d"));
        QVERIFY(folder.mkpath("."));
        // The first band is either copied as the compiled-in BMP or re-saved as PNG under a .png
        // name. Bands 2 to 4 are always copied PNGs.
        const QString first = "canvashandwriting.1.bmp";
        if (firstCompressed)
            QVERIFY(QImage(":/pictures/" + first).save(folder.filePath("canvashandwriting.1.png")));
        else
            QVERIFY(QFile::copy(":/pictures/" + first, folder.filePath(first)));
        for (int band = 2; band <= 4; ++band) {
            const QString name = QString("canvashandwriting.%1.png").arg(band);
            QVERIFY(QFile::copy(":/pictures/" + name, folder.filePath(name)));
        }
        Pictures::SetSearchFolder(folder.path());
        // The folder holds no file named "canvashandwriting.png", only its bands. The result must
        // match the compiled-in picture pixel for pixel.
        const Picture copied = Pictures::OpenFromApp("canvashandwriting.png", "png");
        // Set back right after opening, before any check that could end the test early.
        Pictures::SetSearchFolder(":/pictures");
        QVERIFY(copied);
        QCOMPARE(copied->size(), QSize(700, 2400));
        QCOMPARE(copied->pixmap().toImage(), canvashandwriting()->pixmap().toImage());
        // Without the extension, the name matches no band, so nothing is opened.
        QVERIFY(!Pictures::OpenFromApp("canvashandwriting", "png"));
    }

    void usingNoPictureThrows() {
        const Picture none;
        QVERIFY_THROWS_EXCEPTION(NilObjectException, none->size());
    }
};

LIRAMOND_TEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
