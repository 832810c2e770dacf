/*
 * Checks that a picture accessor that found nothing looks again on its next call, and that once it
 * has found a picture it keeps it even after the search folder changes.
 */
#include "framework/Runtime.h"
#include "shell/Pictures.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

// A picture accessor keeps what it found for the run: this looks before anything opened it.
class PictureLookupTest : public QObject {
    Q_OBJECT
private slots:
    void aMissingPictureIsLookedForAgain() {
        QTemporaryDir folder;
        Pictures::SetSearchFolder(folder.path());
        // Puts the compiled-in folder back even when a failing QVERIFY returns early from the
        // test.
        const auto compiledIn = qScopeGuard([] { Pictures::SetSearchFolder(":/pictures"); });
        QVERIFY(!tessilonbutton());
        QVERIFY(!tessilonbutton());
        QVERIFY(
            QFile::copy(":/pictures/tessilonbutton.gif", folder.filePath("tessilonbutton.gif")));
        const Picture found = tessilonbutton();
        QVERIFY(found);
        Pictures::SetSearchFolder(":/pictures");
        QVERIFY(tessilonbutton() == found);
    }
};

LIRAMOND_TEST_MAIN(PictureLookupTest)
#include "tst_picturelookup.moc"
