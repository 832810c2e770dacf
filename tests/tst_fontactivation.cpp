#include "FolderItem.h"
#include "Runtime.h"
#include "TestEnvironment.h"
#include "fontactivation/FontActivation.h"

#include <QFontDatabase>
#include <QtTest>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace {
const QString kIdentifier = QStringLiteral("org.example.activation-test");

QString BundleFont(const QString& family) {
    return TestEnvironment::BundleDir() + QStringLiteral("/Resources/appFonts/") + family +
           QStringLiteral(".ttf");
}
QString FontsHome() {
    return TestEnvironment::DataHome() + QStringLiteral("/fonts");
}
QString LinkFolder() {
    return FontsHome() + QLatin1Char('/') + kIdentifier;
}
QString LinkFor(const QString& family) {
    return LinkFolder() + QLatin1Char('/') + family + QStringLiteral(".ttf");
}
QString Scratch() {
    const QString path = TestEnvironment::Home() + QStringLiteral("/scratch");
    QDir().mkpath(path);
    return path;
}

QString WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The identity of the entry itself, links not followed.
QPair<qint64, qint64> Identity(const QString& path) {
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {-1, -1};
    return {qint64(status.st_ino),
            qint64(status.st_mtim.tv_nsec + status.st_mtim.tv_sec * 1000000000LL)};
}

// The families that fontconfig's cache of the folder lists, when the cache is up to date.
QStringList CachedFamilies(const QString& folder) {
    QStringList families;
    const QByteArray path = QFile::encodeName(folder);
    FcCache* cache = FcDirCacheLoad(reinterpret_cast<const FcChar8*>(path.constData()),
                                    FcConfigGetCurrent(), nullptr);
    if (!cache)
        return families;
    FcFontSet* set = FcCacheCopySet(cache);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families << QString::fromUtf8(reinterpret_cast<const char*>(family));
    }
    if (set)
        FcFontSetDestroy(set);
    FcDirCacheUnload(cache);
    families.sort();
    return families;
}

bool LoadedHere(const QString& family) {
    return QFontDatabase::families().contains(family);
}

int Activate(const QString& path, bool onlyLocal = false, const QString& id = kIdentifier) {
    return FontActivateMBS(FolderItem(path), onlyLocal, id);
}
int Deactivate(const QString& path, bool onlyLocal = false, const QString& id = kIdentifier) {
    return FontDeactivateMBS(FolderItem(path), onlyLocal, id);
}
} // namespace

class FontActivationTest : public QObject {
    Q_OBJECT
private slots:
    void activationLinksRefreshesTheCacheAndLoadsHere() {
        const QString brisvane = BundleFont(QStringLiteral("Brisvane"));
        const QString cordelin = BundleFont(QStringLiteral("Cordelin"));
        QVERIFY(!LoadedHere(QStringLiteral("Brisvane")));

        QCOMPARE(Activate(brisvane), 0);
        QCOMPARE(Activate(cordelin), 0);
        QVERIFY(QFileInfo(LinkFor(QStringLiteral("Brisvane"))).isSymLink());
        QCOMPARE(QFileInfo(LinkFor(QStringLiteral("Brisvane"))).symLinkTarget(), brisvane);
        QCOMPARE(CachedFamilies(LinkFolder()),
                 (QStringList{QStringLiteral("Brisvane"), QStringLiteral("Cordelin")}));
        QVERIFY(LoadedHere(QStringLiteral("Brisvane")));
        QVERIFY(TestEnvironment::ListedFamilies().contains(QStringLiteral("Cordelin")));

        // Again: nothing changes.
        const auto before = Identity(LinkFor(QStringLiteral("Brisvane")));
        const auto folderBefore = Identity(LinkFolder());
        QCOMPARE(Activate(brisvane), 0);
        QCOMPARE(Identity(LinkFor(QStringLiteral("Brisvane"))), before);
        QCOMPARE(Identity(LinkFolder()), folderBefore);

        QCOMPARE(Deactivate(brisvane), 0);
        QVERIFY(!QFileInfo(LinkFor(QStringLiteral("Brisvane"))).isSymLink());
        QCOMPARE(CachedFamilies(LinkFolder()), QStringList{QStringLiteral("Cordelin")});
        QVERIFY(!LoadedHere(QStringLiteral("Brisvane")));
        QVERIFY(LoadedHere(QStringLiteral("Cordelin")));

        // The last one takes the folder with it.
        QCOMPARE(Deactivate(cordelin), 0);
        QVERIFY(!QFileInfo::exists(LinkFolder()));
        QVERIFY(QDir(FontsHome()).isEmpty());
        const QStringList listed = TestEnvironment::ListedFamilies();
        QVERIFY(!listed.contains(QStringLiteral("Cordelin")));
        QVERIFY(!listed.isEmpty());

        // Deactivating what is not activated is nothing to do.
        QCOMPARE(Deactivate(cordelin), 0);
    }

    void onlyLocalStaysInThisProcess() {
        const QString elvask = BundleFont(QStringLiteral("Elvask"));
        QCOMPARE(Activate(elvask, true), 0);
        QVERIFY(LoadedHere(QStringLiteral("Elvask")));
        QVERIFY(!QFileInfo::exists(FontsHome() + QLatin1Char('/') + kIdentifier));
        QVERIFY(!TestEnvironment::ListedFamilies().contains(QStringLiteral("Elvask")));
        QCOMPARE(Deactivate(elvask, true), 0);
        QVERIFY(!LoadedHere(QStringLiteral("Elvask")));
    }

    void theMainBundleNamesTheFolderByDefault() {
        const QString galvire = BundleFont(QStringLiteral("Galvire"));
        const QSettings ini(TestEnvironment::BundleDir() + QStringLiteral("/Resources/bundle.ini"),
                            QSettings::IniFormat);
        const QString identifier = ini.value(QStringLiteral("Bundle/Identifier")).toString();
        QVERIFY(!identifier.isEmpty());
        QCOMPARE(FontActivateMBS(FolderItem(galvire), false), 0);
        QVERIFY(
            QFileInfo(FontsHome() + QLatin1Char('/') + identifier + QStringLiteral("/Galvire.ttf"))
                .isSymLink());
        QCOMPARE(FontDeactivateMBS(FolderItem(galvire), false), 0);
        QVERIFY(!QFileInfo::exists(FontsHome() + QLatin1Char('/') + identifier));
    }

    // What activation refuses; nothing that stood there is changed.
    // A link whose file is gone was left by a bundle that has since moved: it is replaced on
    // activation and removed on deactivation, as it hides nobody's font.
    void aLinkToAMovedBundleGivesWay() {
        const QString font = BundleFont(QStringLiteral("Galvire"));
        const QString entry = LinkFor(QStringLiteral("Galvire"));
        QVERIFY(QDir().mkpath(LinkFolder()));
        QVERIFY(QFile::link(Scratch() + QStringLiteral("/OldPlace/Galvire.ttf"), entry));

        QCOMPARE(Activate(font), int(FontActivation::Done));
        QCOMPARE(QFileInfo(entry).symLinkTarget(), QFileInfo(font).absoluteFilePath());

        QVERIFY(QFile::remove(entry));
        QVERIFY(QFile::link(Scratch() + QStringLiteral("/OldPlace/Galvire.ttf"), entry));
        QCOMPARE(Deactivate(font), int(FontActivation::Done));
        QVERIFY(!QFileInfo(entry).isSymLink());
        QDir(LinkFolder()).removeRecursively();
    }

    void activationRefuses_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("inTheWay"); // what to put under the link's name
        QTest::addColumn<int>("result");

        const QString font = BundleFont(QStringLiteral("Hestrin"));
        QTest::newRow("not a font")
            << WriteFile(Scratch() + QStringLiteral("/Notes.ttf"), "just text\n") << kIdentifier
            << QString() << int(FontActivation::NotAFont);
        QTest::newRow("empty file") << WriteFile(Scratch() + QStringLiteral("/Empty.ttf"), "")
                                    << kIdentifier << QString() << int(FontActivation::NotAFont);
        QTest::newRow("missing") << Scratch() + QStringLiteral("/Gone.ttf") << kIdentifier
                                 << QString() << int(FontActivation::NotAFont);
        QTest::newRow("a folder") << Scratch() << kIdentifier << QString()
                                  << int(FontActivation::NotAFont);
        QTest::newRow("a pipe") << Scratch() + QStringLiteral("/Pipe.ttf") << kIdentifier
                                << QStringLiteral("pipe") << int(FontActivation::NotAFont);
        QTest::newRow("user's own file")
            << font << kIdentifier << QStringLiteral("file") << int(FontActivation::InTheWay);
        QTest::newRow("link to another file")
            << font << kIdentifier << QStringLiteral("link") << int(FontActivation::InTheWay);
        QTest::newRow("folder blocked") << font << kIdentifier << QStringLiteral("blocked")
                                        << int(FontActivation::NoFontFolder);
        QTest::newRow("no identifier")
            << font << QString() << QString() << int(FontActivation::NoFontFolder);
        QTest::newRow("identifier leaves the folder")
            << font << QStringLiteral("..") << QString() << int(FontActivation::NoFontFolder);
    }

    void activationRefuses() {
        QFETCH(QString, file);
        QFETCH(QString, identifier);
        QFETCH(QString, inTheWay);
        QFETCH(int, result);

        const QString entry = LinkFolder() + QLatin1Char('/') + QFileInfo(file).fileName();
        if (inTheWay == QLatin1String("pipe"))
            QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        if (inTheWay == QLatin1String("file"))
            WriteFile(entry, "the user's own");
        if (inTheWay == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(LinkFolder()));
            QVERIFY(QFile::link(BundleFont(QStringLiteral("Iverlach")), entry));
        }
        if (inTheWay == QLatin1String("blocked"))
            WriteFile(LinkFolder(), "not a folder");
        const QStringList before =
            QDir(FontsHome()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

        QCOMPARE(Activate(file, false, identifier), result);
        QCOMPARE(
            QDir(FontsHome()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            before);
        if (inTheWay == QLatin1String("file"))
            QCOMPARE(ReadFile(entry), QByteArray("the user's own"));
        if (inTheWay == QLatin1String("link"))
            QCOMPARE(QFileInfo(entry).symLinkTarget(), BundleFont(QStringLiteral("Iverlach")));
        if (inTheWay == QLatin1String("blocked"))
            QCOMPARE(ReadFile(LinkFolder()), QByteArray("not a folder"));
        QVERIFY(!LoadedHere(QStringLiteral("Hestrin")));

        // Deactivation leaves the user's things alone as well.
        if (inTheWay == QLatin1String("file") || inTheWay == QLatin1String("link")) {
            QCOMPARE(Deactivate(file), int(FontActivation::InTheWay));
            QVERIFY(QFileInfo(entry).isSymLink() == (inTheWay == QLatin1String("link")));
            QVERIFY(QFileInfo::exists(entry));
        }
        if (inTheWay == QLatin1String("pipe"))
            QFile::remove(file);
        if (inTheWay == QLatin1String("blocked"))
            QFile::remove(LinkFolder());
        else
            QDir(LinkFolder()).removeRecursively();
    }
};

LIRAMOND_TEST_MAIN(FontActivationTest)
#include "tst_fontactivation.moc"
