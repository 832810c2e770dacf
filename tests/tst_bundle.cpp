/*
 * Tests where the main bundle is found and what TPSF caches from it. MakeBundle lays out a bundle
 * folder with bin and Resources/bundle.ini under the test home, and RunFrom points the executable
 * path into a bundle's bin. MainBundle answers from the current executable path each time. TPSF
 * keeps its answers across calls and tests: it keeps the resources folder while that folder
 * exists, and the identifier once it is not empty. The tests depend on running in this order.
 */
#include "fonts/TPSF.h"
#include "framework/MainBundle.h"
#include "framework/Runtime.h"
#include "shell/App.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

namespace {
// Every bundle of the run is made under the test home's bundles folder.
QString BundleAt(const QString& name) {
    return TestEnvironment::Home() + QStringLiteral("/bundles/") + name;
}

// A bundle with its bin folder and Resources/bundle.ini holding the given lines.
QString MakeBundle(const QString& name, const QByteArray& ini) {
    // The folders are created even if the ini cannot be written, leaving a bundle without
    // bundle.ini.
    const QString bundle = BundleAt(name);
    QDir().mkpath(bundle + QStringLiteral("/bin"));
    QDir().mkpath(bundle + QStringLiteral("/Resources"));
    QFile file(bundle + QStringLiteral("/Resources/bundle.ini"));
    if (file.open(QIODevice::WriteOnly))
        file.write(ini);
    return bundle;
}

void RunFrom(const QString& bundle) {
    Runtime::SetExecutablePath(bundle + QStringLiteral("/bin/liramond"));
}
} // namespace

// The caches of TPSF live for the whole run: the tests below follow one another.
class BundleTest : public QObject {
    Q_OBJECT
private slots:
    void theMainBundleIsWhereTheExecutableIs_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("fontsFolder");

        QTest::newRow("complete") << QByteArray("[Bundle]\nIdentifier=org.example.one\n"
                                                "ApplicationFonts=appFonts\n")
                                  << QStringLiteral("org.example.one")
                                  << QStringLiteral("/Resources/appFonts");
        QTest::newRow("no fonts named") << QByteArray("[Bundle]\nIdentifier=org.example.one\n")
                                        << QStringLiteral("org.example.one") << QString();
        // MakeBundle still writes an empty bundle.ini for this row; the test removes it to reach
        // the no-file case.
        QTest::newRow("no bundle.ini") << QByteArray() << QString() << QString();
    }

    void theMainBundleIsWhereTheExecutableIs() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, identifier);
        QFETCH(QString, fontsFolder);
        const QString bundle = MakeBundle(QStringLiteral("plain"), ini);
        if (ini.isEmpty())
            QFile::remove(bundle + QStringLiteral("/Resources/bundle.ini"));
        RunFrom(bundle);

        QCOMPARE(MainBundle::ResourcePath(), bundle + QStringLiteral("/Resources"));
        QCOMPARE(MainBundle::BundleIdentifier(), identifier);
        // The expected fonts path is the bundle path followed by the row's suffix; with no
        // ApplicationFonts key, the path is empty.
        QCOMPARE(MainBundle::ApplicationFontsPath(),
                 fontsFolder.isEmpty() ? QString() : bundle + fontsFolder);
    }

    void resourcesAreLookedUpAgainOnceTheFolderIsGone() {
        const QString first = MakeBundle(QStringLiteral("first"), "[Bundle]\n");
        const QString second = MakeBundle(QStringLiteral("second"), "[Bundle]\n");
        RunFrom(first);
        const Checked<FolderItem> cached = TPSF::Resources();
        QCOMPARE(cached->NativePath(), first + QStringLiteral("/Resources"));

        // While the folder exists the cached item is served, wherever the executable now is.
        RunFrom(second);
        // The executable now sits in the second bundle, yet the same cached item comes back
        // because the first bundle's folder still exists.
        QVERIFY(TPSF::Resources() == cached);

        // The bundle moved away: looked up again.
        const QString moved = BundleAt(QStringLiteral("moved"));
        // Renaming the first bundle removes the cached folder, so the next call looks it up again
        // from the current executable, the second bundle.
        QVERIFY(QDir().rename(first, moved));
        const Checked<FolderItem> again = TPSF::Resources();
        QCOMPARE(again->NativePath(), second + QStringLiteral("/Resources"));
        QVERIFY(TPSF::Resources() == again);

        // And once more, from the new place.
        RunFrom(moved);
        // The executable now sits in the moved bundle, and the second bundle is deleted, so the
        // cached folder is gone and the lookup finds the moved bundle.
        QVERIFY(QDir(second).removeRecursively());
        QCOMPARE(TPSF::Resources()->NativePath(), moved + QStringLiteral("/Resources"));
    }

    void theIdentifierIsCachedOnceItIsNotEmpty() {
        const QString bundle = MakeBundle(QStringLiteral("identified"), "[Bundle]\n");
        RunFrom(bundle);
        QCOMPARE(TPSF::BundleIdentifier(), QString());
        // An empty identifier is not kept, so asking again reads the file again.
        QCOMPARE(TPSF::BundleIdentifier(), QString());

        MakeBundle(QStringLiteral("identified"), "[Bundle]\nIdentifier=org.example.two\n");
        QCOMPARE(TPSF::BundleIdentifier(), QStringLiteral("org.example.two"));

        MakeBundle(QStringLiteral("identified"), "[Bundle]\nIdentifier=org.example.three\n");
        QCOMPARE(MainBundle::BundleIdentifier(), QStringLiteral("org.example.three"));
        // MainBundle rereads the file and sees three, but TPSF still answers two, cached from its
        // first non-empty read.
        QCOMPARE(TPSF::BundleIdentifier(), QStringLiteral("org.example.two"));

        // The same whichever application object it is asked of.
        const class App one;
        const class App other;
        // Each App object gives the same cached value, so the cache is not per object.
        QCOMPARE(one.BundleIdentifier(), QStringLiteral("org.example.two"));
        QCOMPARE(other.BundleIdentifier(), QStringLiteral("org.example.two"));
    }
};

LIRAMOND_TEST_MAIN(BundleTest)
#include "tst_bundle.moc"
