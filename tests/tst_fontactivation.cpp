/*
 * Exercises font activation. Activating a file links it into a per-identifier folder under the
 * fonts home, brings fontconfig's cache of that folder up to date and loads the family in this
 * process; deactivating undoes these steps and drops the folder once it is empty. Tests build
 * their fixtures by hand (stale, dangling and looping links, pipes, the user's own files,
 * read-only folders) and check the outcome through lstat identities, fontconfig's own cache and
 * QFontDatabase. cleanup runs after every test and leaves the fonts home empty. A Batch delays
 * cache refreshes until it ends, and PermissionsApply makes root meet file permissions.
 */
#include "framework/FolderItem.h"
#include "framework/Runtime.h"
#include "plugins/fontactivation/FontActivation.h"
#include "plugins/fontactivation/FontconfigCache.h"
#include "tests/fixture/TestEnvironment.h"

#include <QFontDatabase>
#include <QtTest>
#include <fontconfig/fontconfig.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

// Failures name the result, not only its number.
namespace FontActivation {
// QTest finds this overload by the type when a QCOMPARE of two Results fails and prints both
// values. Each value shows as its number followed by its reason, and Done shows as "done".
// QTest::toString hands back a buffer that QTest frees itself.
char* toString(Result result) {
    const QString why = result == Result::Done ? QStringLiteral("done") : Reason(result);
    return QTest::toString(QStringLiteral("%1 (%2)").arg(static_cast<int>(result)).arg(why));
}
} // namespace FontActivation

namespace {
using Result = FontActivation::Result;

// Activate and Deactivate use this identifier by default, and LinkFolder derives the folder name
// from it, so links made here never share a folder with the default identifier.
const QString kIdentifier = QStringLiteral("org.example.activation-test");

using TestEnvironment::BundleFont;
using TestEnvironment::FontsHome;
using TestEnvironment::ReadFile;

QString LinkFolder() {
    return TestEnvironment::LinkFolder(kIdentifier);
}
// Builds the path where a family's link is expected: the family name plus ".ttf" inside the link
// folder. For example, "Brisvane" gives LinkFolder()/Brisvane.ttf.
QString LinkFor(const QString& family) {
    return LinkFolder() + QLatin1Char('/') + family + QStringLiteral(".ttf");
}
// Creates the folder on every call, so callers can write into it at once. cleanup removes only the
// pipe from it.
QString Scratch() {
    const QString path = TestEnvironment::Home() + QStringLiteral("/scratch");
    QDir().mkpath(path);
    return path;
}

// Creates missing parent folders first. A failed open writes nothing but still returns the path,
// so data rows keep their path either way. WriteOnly truncates, so an empty content leaves a
// zero-byte file.
QString WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// The identity of the entry itself, links not followed.
QPair<qint64, qint64> Identity(const QString& path) {
    // Uses lstat, so a link reports its own inode and time rather than its target's. A missing
    // entry gives {-1, -1}. A new inode shows the entry was replaced, and a new modification time
    // on a folder shows an entry was added or removed. For example, 5 s and 7 ns become
    // 5000000007.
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
    // The last argument is nullptr, so the cache file's name is not reported back. When no usable
    // cache is loaded, the list comes back empty; aBatchRefreshesTheCacheAtItsEnd relies on that
    // while the batch is still open.
    FcCache* cache = FcDirCacheLoad(reinterpret_cast<const FcChar8*>(path.constData()),
                                    FcConfigGetCurrent(), nullptr);
    if (!cache)
        return families;
    FcFontSet* set = FcCacheCopySet(cache);
    // The set may be null, which the loop condition covers. Only the first family value (index 0)
    // of each font is taken.
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families << QString::fromUtf8(reinterpret_cast<const char*>(family));
    }
    if (set)
        FcFontSetDestroy(set);
    FcDirCacheUnload(cache);
    // Sorted so that comparisons do not depend on the order of the cache.
    families.sort();
    return families;
}

// Asks only this process's Qt font database, not what other processes can see.
bool LoadedHere(const QString& family) {
    return QFontDatabase::families().contains(family);
}

// Each call wraps the path in a new FolderItem. By default the font is shared beyond this process
// and goes under the test identifier.
Result Activate(const QString& path, bool onlyLocal = false, const QString& id = kIdentifier) {
    return FontActivateMBS(FolderItem(path), onlyLocal, id);
}
Result Deactivate(const QString& path, bool onlyLocal = false, const QString& id = kIdentifier) {
    return FontDeactivateMBS(FolderItem(path), onlyLocal, id);
}

// Drops the capability to override file permissions for the thread while it lives, so that a
// test run as root meets permissions as a user does. Nothing to do for a user.
class PermissionsApply {
public:
    // With version 3, capget fills two data words, which together hold 64 capability bits. If
    // capget fails, nothing has changed and m_lowered stays false, so the destructor restores
    // nothing.
    PermissionsApply() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // The three capabilities all have numbers below 32, so they sit in word 0. Only the
        // effective set is cleared; the permitted set keeps them, which lets the destructor raise
        // them again.
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    // Puts back the saved sets only when lowering them succeeded.
    ~PermissionsApply() {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // The header's pid stays 0, so capget and capset apply to the calling thread.
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};
} // namespace

class FontActivationTest : public QObject {
    Q_OBJECT
private slots:
    // Whatever a failed check left: our fonts leave this process, the font folders and the
    // scratch pipe go.
    void cleanup() {
        // Gives the owner write access back before anything else. Some tests make the folder
        // read-only, and with it left that way, unlinking and removing entries would fail.
        QFile::setPermissions(LinkFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            // One Batch covers every deactivation, so the caches are refreshed once when it goes
            // out of scope.
            const FontActivation::Batch batch;
            for (const QString& family : TestEnvironment::FontTable()) {
                // Each family is deactivated twice: once under the test identifier, and once
                // through the two-argument call that uses the bundle's own identifier.
                Deactivate(BundleFont(family));
                FontDeactivateMBS(FolderItem(BundleFont(family)), false);
            }
        }
        // QDir::System also lists pipes and dangling links. QFile::remove unlinks files, links and
        // pipes; a real folder makes it fail, and the folder is then removed with its contents.
        for (const QString& folder :
             QDir(FontsHome()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QString path = FontsHome() + QLatin1Char('/') + folder;
            if (!QFile::remove(path))
                QDir(path).removeRecursively();
        }
        // The pipe from the "a pipe" row lives in the scratch folder, not in the fonts home.
        QFile::remove(Scratch() + QStringLiteral("/Pipe.ttf"));
    }

    void activationLinksRefreshesTheCacheAndLoadsHere() {
        const QString brisvane = BundleFont(QStringLiteral("Brisvane"));
        const QString cordelin = BundleFont(QStringLiteral("Cordelin"));
        // Checked first, so the loading seen later comes from activation.
        QVERIFY(!LoadedHere(QStringLiteral("Brisvane")));

        QCOMPARE(Activate(brisvane), Result::Done);
        QCOMPARE(Activate(cordelin), Result::Done);
        // The entry must be a link that points straight at the bundle's file, not a copy of it.
        QVERIFY(QFileInfo(LinkFor(QStringLiteral("Brisvane"))).isSymLink());
        QCOMPARE(QFileInfo(LinkFor(QStringLiteral("Brisvane"))).symLinkTarget(), brisvane);
        // fontconfig's own cache for the folder lists both families.
        QCOMPARE(CachedFamilies(LinkFolder()),
                 (QStringList{QStringLiteral("Brisvane"), QStringLiteral("Cordelin")}));
        QVERIFY(LoadedHere(QStringLiteral("Brisvane")));
        QVERIFY(TestEnvironment::ListedFamilies().contains(QStringLiteral("Cordelin")));

        // Again: nothing changes.
        const auto before = Identity(LinkFor(QStringLiteral("Brisvane")));
        const auto folderBefore = Identity(LinkFolder());
        QCOMPARE(Activate(brisvane), Result::Done);
        QCOMPARE(Identity(LinkFor(QStringLiteral("Brisvane"))), before);
        QCOMPARE(Identity(LinkFolder()), folderBefore);

        QCOMPARE(Deactivate(brisvane), Result::Done);
        QVERIFY(!QFileInfo(LinkFor(QStringLiteral("Brisvane"))).isSymLink());
        QCOMPARE(CachedFamilies(LinkFolder()), QStringList{QStringLiteral("Cordelin")});
        QVERIFY(!LoadedHere(QStringLiteral("Brisvane")));
        QVERIFY(LoadedHere(QStringLiteral("Cordelin")));

        // The last one takes the folder with it.
        QCOMPARE(Deactivate(cordelin), Result::Done);
        // Removing the last link also removes the folder itself, and the fonts home is left empty.
        QVERIFY(!QFileInfo::exists(LinkFolder()));
        QVERIFY(QDir(FontsHome()).isEmpty());
        const QStringList listed = TestEnvironment::ListedFamilies();
        QVERIFY(!listed.contains(QStringLiteral("Cordelin")));
        // Checks that the list is not empty, so the Cordelin check above cannot pass only because
        // nothing was listed.
        QVERIFY(!listed.isEmpty());

        // Deactivating what is not activated is nothing to do.
        QCOMPARE(Deactivate(cordelin), Result::Done);
    }

    void onlyLocalStaysInThisProcess() {
        const QString elvask = BundleFont(QStringLiteral("Elvask"));
        // true limits activation to this process: no link folder is made, and the family is not
        // listed.
        QCOMPARE(Activate(elvask, true), Result::Done);
        QVERIFY(LoadedHere(QStringLiteral("Elvask")));
        QVERIFY(!QFileInfo::exists(FontsHome() + QLatin1Char('/') + kIdentifier));
        QVERIFY(!TestEnvironment::ListedFamilies().contains(QStringLiteral("Elvask")));
        QCOMPARE(Deactivate(elvask, true), Result::Done);
        QVERIFY(!LoadedHere(QStringLiteral("Elvask")));
    }

    void theMainBundleNamesTheFolderByDefault() {
        const QString galvire = BundleFont(QStringLiteral("Galvire"));
        // The identifier is read from the bundle's ini file, because the two-argument calls name
        // their folder after it.
        const QSettings ini(TestEnvironment::BundleDir() + QStringLiteral("/Resources/bundle.ini"),
                            QSettings::IniFormat);
        const QString identifier = ini.value(QStringLiteral("Bundle/Identifier")).toString();
        QVERIFY(!identifier.isEmpty());
        QCOMPARE(FontActivateMBS(FolderItem(galvire), false), Result::Done);
        QVERIFY(
            QFileInfo(FontsHome() + QLatin1Char('/') + identifier + QStringLiteral("/Galvire.ttf"))
                .isSymLink());
        QCOMPARE(FontDeactivateMBS(FolderItem(galvire), false), Result::Done);
        QVERIFY(!QFileInfo::exists(FontsHome() + QLatin1Char('/') + identifier));
    }

    // A link under one of our names was made by a copy of the program (this one, a moved or
    // deleted one, another install): activation takes it over, swapping in a link into this
    // bundle, and leaves nothing else in the folder.
    void activationTakesOverOurLinks_data() {
        // The temporary link, when present, has the name ".Galvire.ttf.new-link" next to the
        // entry.
        QTest::addColumn<QString>("pointsTo");    // what the old link points at; "loop" itself
        QTest::addColumn<bool>("staleTemporary"); // a killed copy left its temporary link
        // A real second file with the same bytes, so the test can show later that its content was
        // left alone.
        const QString copy = WriteFile(Scratch() + QStringLiteral("/Other Liramond/Galvire.ttf"),
                                       ReadFile(BundleFont(QStringLiteral("Galvire"))));
        QTest::newRow("into another copy") << copy << false;
        // This path is never created, so the old link dangles.
        QTest::newRow("at a moved copy")
            << Scratch() + QStringLiteral("/OldPlace/Galvire.ttf") << false;
        QTest::newRow("at itself") << QStringLiteral("loop") << false;
        QTest::newRow("at a folder") << Scratch() << false;
        QTest::newRow("after a killed takeover") << copy << true;
    }

    void activationTakesOverOurLinks() {
        QFETCH(QString, pointsTo);
        QFETCH(bool, staleTemporary);
        const QString font = BundleFont(QStringLiteral("Galvire"));
        const QString entry = LinkFor(QStringLiteral("Galvire"));
        QVERIFY(QDir().mkpath(LinkFolder()));
        // For "loop" the link points at its own path, so following it can never reach a file.
        const QByteArray target = QFile::encodeName(pointsTo == "loop" ? entry : pointsTo);
        QCOMPARE(symlink(target.constData(), QFile::encodeName(entry).constData()), 0);
        if (staleTemporary)
            QVERIFY(QFile::link(pointsTo, LinkFolder() + QStringLiteral("/.Galvire.ttf.new-link")));

        // Activation must replace all five kinds of old entry.
        QCOMPARE(Activate(font), Result::Done);

        QCOMPARE(QFileInfo(entry).symLinkTarget(), font);
        // Exactly one entry is left, so any temporary link, whether the stale one or activation's
        // own, is gone.
        QCOMPARE(TestEnvironment::Entries(LinkFolder()),
                 QStringList{QStringLiteral("Galvire.ttf")});
        QVERIFY(TestEnvironment::ListedFamilies().contains(QStringLiteral("Galvire")));
        // Skipped for the loop and for the folder, since neither has file content to compare.
        if (pointsTo != "loop" && QFileInfo(pointsTo).isFile())
            QCOMPARE(ReadFile(pointsTo), ReadFile(font)); // the other copy's file is untouched
    }

    // The link cannot be swapped (a folder without write permission, root's override dropped):
    // the old link stays as it was, and no temporary link is left.
    void aTakeoverThatFailsLeavesTheOldLink() {
        const QString entry = LinkFor(QStringLiteral("Hestrin"));
        const QString elsewhere = Scratch() + QStringLiteral("/Gone/Hestrin.ttf");
        QVERIFY(QDir().mkpath(LinkFolder()));
        // A dangling link under our name, which activation would take over if the folder allowed
        // it.
        QVERIFY(QFile::link(elsewhere, entry));
        // The owner loses write permission on the folder, so no entry in it can be added, renamed
        // or removed.
        QVERIFY(QFile::setPermissions(LinkFolder(), QFile::ReadOwner | QFile::ExeOwner));

        Result result = Result::Done;
        {
            // The scope ends before the checks, so permissions are lowered only for the Activate
            // call.
            const PermissionsApply apply;
            result = Activate(BundleFont(QStringLiteral("Hestrin")));
        }

        QCOMPARE(result, Result::CannotLink);
        // The old link still points at its original target.
        QCOMPARE(QFileInfo(entry).symLinkTarget(), elsewhere);
        QCOMPARE(TestEnvironment::Entries(LinkFolder()),
                 QStringList{QStringLiteral("Hestrin.ttf")});
        QVERIFY(!LoadedHere(QStringLiteral("Hestrin")));
    }

    // A file that was a font when it was last activated is judged again as it is now.
    void aFileIsJudgedAsItIsNow_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<Result>("result");
        QTest::newRow("rewritten as text") << "text" << Result::NotAFont;
        QTest::newRow("emptied") << "empty" << Result::NotAFont;
        QTest::newRow("replaced by a text file") << "replaced" << Result::NotAFont;
        QTest::newRow("replaced by another font") << "font" << Result::Done;
    }

    void aFileIsJudgedAsItIsNow() {
        QFETCH(QString, change);
        QFETCH(Result, result);
        // A copy in the scratch folder, so it can be changed without touching the bundle.
        const QString file = WriteFile(Scratch() + QStringLiteral("/Iverlach.ttf"),
                                       ReadFile(BundleFont(QStringLiteral("Iverlach"))));
        // Activating and deactivating first makes the file one that was accepted before.
        QCOMPARE(Activate(file), Result::Done);
        QCOMPARE(Deactivate(file), Result::Done);

        const QString other = Scratch() + QStringLiteral("/incoming");
        if (change == "text")
            WriteFile(file, "just text\n");
        if (change == "empty")
            WriteFile(file, "");
        // The rename puts a different inode under the same path. A judgment remembered by path or
        // by inode would therefore not match what the path now holds.
        if (change == "replaced" || change == "font") {
            WriteFile(other, change == "font" ? ReadFile(BundleFont(QStringLiteral("Elvask")))
                                              : QByteArray("just text\n"));
            QCOMPARE(
                ::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()),
                0);
        }

        QCOMPARE(Activate(file), result);
        // The link exists exactly when activation accepted the file.
        QCOMPARE(QFileInfo(LinkFor(QStringLiteral("Iverlach"))).isSymLink(),
                 result == Result::Done);
        // The result is not checked here, because the cleanup must run in every row.
        Deactivate(file);
        QFile::remove(file);
    }

    // What activation refuses; nothing that stood there is changed.
    void activationRefuses_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("inTheWay"); // what to put under the link's name
        QTest::addColumn<Result>("result");

        // Hestrin is a real font; the rows that use it are refused for where the link would go,
        // not for the file.
        const QString font = BundleFont(QStringLiteral("Hestrin"));
        QTest::newRow("not a font")
            << WriteFile(Scratch() + QStringLiteral("/Notes.ttf"), "just text\n") << kIdentifier
            << QString() << Result::NotAFont;
        QTest::newRow("empty file") << WriteFile(Scratch() + QStringLiteral("/Empty.ttf"), "")
                                    << kIdentifier << QString() << Result::NotAFont;
        QTest::newRow("missing") << Scratch() + QStringLiteral("/Gone.ttf") << kIdentifier
                                 << QString() << Result::NotAFont;
        QTest::newRow("a folder") << Scratch() << kIdentifier << QString() << Result::NotAFont;
        // The FIFO is made in the test body. cleanup removes it.
        QTest::newRow("a pipe") << Scratch() + QStringLiteral("/Pipe.ttf") << kIdentifier
                                << QStringLiteral("pipe") << Result::NotAFont;
        // The user's own regular file already has the link's name, so the result is InTheWay.
        QTest::newRow("user's own file")
            << font << kIdentifier << QStringLiteral("file") << Result::InTheWay;
        // A regular file stands where the link folder should be.
        QTest::newRow("folder blocked")
            << font << kIdentifier << QStringLiteral("blocked") << Result::NoFontFolder;
        // Without an identifier, or with "..", no folder name can be formed inside the fonts home.
        QTest::newRow("no identifier") << font << QString() << QString() << Result::NoFontFolder;
        QTest::newRow("identifier leaves the folder")
            << font << QStringLiteral("..") << QString() << Result::NoFontFolder;
    }

    void activationRefuses() {
        QFETCH(QString, file);
        QFETCH(QString, identifier);
        QFETCH(QString, inTheWay);
        QFETCH(Result, result);

        // The link is named after the font file's own name.
        const QString entry = LinkFolder() + QLatin1Char('/') + QFileInfo(file).fileName();
        if (inTheWay == QLatin1String("pipe"))
            QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        if (inTheWay == QLatin1String("file"))
            WriteFile(entry, "the user's own");
        if (inTheWay == QLatin1String("blocked"))
            WriteFile(LinkFolder(), "not a folder");
        // A snapshot of the fonts home. Every refusal must leave its listing unchanged, including
        // the rows where no folder could be named.
        const QStringList before =
            QDir(FontsHome()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

        QCOMPARE(Activate(file, false, identifier), result);
        QCOMPARE(
            QDir(FontsHome()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            before);
        if (inTheWay == QLatin1String("file"))
            QCOMPARE(ReadFile(entry), QByteArray("the user's own"));
        if (inTheWay == QLatin1String("blocked"))
            QCOMPARE(ReadFile(LinkFolder()), QByteArray("not a folder"));
        QVERIFY(!LoadedHere(QStringLiteral("Hestrin")));

        // Deactivation leaves the user's file alone; a link under our name is ours.
        if (inTheWay == QLatin1String("file")) {
            // Deactivation is refused too, and the user's content stays as it was.
            QCOMPARE(Deactivate(file), Result::InTheWay);
            QCOMPARE(ReadFile(entry), QByteArray("the user's own"));
        }
    }

    // A link under one of the font names in our folder was made by a copy of the program: it
    // goes wherever it points, and only the link goes. What is not a link stays.
    void deactivationRemovesOurLinkWhereverItPoints_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Result>("result");
        // Every row made of a link ends in Done, wherever the link points. A file or a folder
        // under the name ends in InTheWay.
        QTest::newRow("into this bundle") << "bundle" << Result::Done;
        QTest::newRow("into another copy") << "copy" << Result::Done;
        QTest::newRow("at nothing") << "dangling" << Result::Done;
        QTest::newRow("at itself") << "loop" << Result::Done;
        QTest::newRow("a file") << "file" << Result::InTheWay;
        QTest::newRow("a folder") << "folder" << Result::InTheWay;
    }

    void deactivationRemovesOurLinkWhereverItPoints() {
        QFETCH(QString, kind);
        QFETCH(Result, result);
        const QString font = BundleFont(QStringLiteral("Jorvanne"));
        const QString entry = LinkFor(QStringLiteral("Jorvanne"));
        // A second file with the same bytes, so the test can show that neither target was removed.
        const QString copy = Scratch() + QStringLiteral("/Other Liramond/Jorvanne.ttf");
        WriteFile(copy, ReadFile(font));
        QVERIFY(QDir().mkpath(LinkFolder()));
        if (kind == QLatin1String("bundle"))
            QVERIFY(QFile::link(font, entry));
        if (kind == QLatin1String("copy"))
            QVERIFY(QFile::link(copy, entry));
        if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(Scratch() + QStringLiteral("/Gone/Jorvanne.ttf"), entry));
        if (kind == QLatin1String("loop"))
            QCOMPARE(
                symlink(QFile::encodeName(entry).constData(), QFile::encodeName(entry).constData()),
                0);
        if (kind == QLatin1String("file"))
            WriteFile(entry, "the user's own");
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(entry));

        QCOMPARE(Deactivate(font), result);

        const QFileInfo left(entry);
        // exists() is false for a dangling link, so isSymLink() is also checked. After Done
        // nothing at all may remain at the path.
        QCOMPARE(left.exists() || left.isSymLink(), result != Result::Done);
        QVERIFY(!left.isSymLink());
        // Both targets must still exist with equal bytes, which shows that only the link was
        // removed.
        QCOMPARE(ReadFile(font), ReadFile(copy)); // the files linked to are still there
        if (kind == QLatin1String("file"))
            QCOMPARE(ReadFile(entry), QByteArray("the user's own"));
        if (kind == QLatin1String("folder"))
            QVERIFY(left.isDir());
    }

    // The caches are brought up to date once, when the batch ends.
    void aBatchRefreshesTheCacheAtItsEnd() {
        // Listed in sorted order, because CachedFamilies sorts its result.
        const QStringList families = {QStringLiteral("Dorvessa"), QStringLiteral("Fennoch")};
        {
            const FontActivation::Batch batch;
            for (const QString& family : families)
                QCOMPARE(Activate(BundleFont(family)), Result::Done);
            // The links are made at once; only the cache refresh waits.
            QVERIFY(QFileInfo(LinkFor(QStringLiteral("Fennoch"))).isSymLink());
            QCOMPARE(CachedFamilies(LinkFolder()), QStringList());
        }
        // The Batch's destructor has run, so fontconfig's cache now lists both families.
        QCOMPARE(CachedFamilies(LinkFolder()), families);
        {
            const FontActivation::Batch batch;
            for (const QString& family : families)
                QCOMPARE(Deactivate(BundleFont(family)), Result::Done);
            QVERIFY(!QFileInfo(LinkFor(QStringLiteral("Dorvessa"))).isSymLink());
        }
        // Once all links are gone and the batch has ended, the folder is gone too.
        QVERIFY(!QFileInfo::exists(LinkFolder()));
        for (const QString& family : families)
            QVERIFY(!TestEnvironment::ListedFamilies().contains(family));
    }

    // A font that this process has already (as the bundle's fonts from start-up) is not loaded
    // again, and deactivating does not take it from the process.
    void aFontThisProcessHasIsLeftToIt() {
        const QString font = BundleFont(QStringLiteral("Iverlach"));
        // Loading the font as an application font first makes it a font this process already has.
        const int first = QFontDatabase::addApplicationFont(font);
        QVERIFY(first >= 0);
        // The guard removes the font however the test ends, so later tests start without it.
        const auto removeFirst =
            qScopeGuard([first] { QFontDatabase::removeApplicationFont(first); });

        QCOMPARE(Activate(font), Result::Done);
        // Qt numbers the fonts it adds one after the other: none was added in between.
        const int next = QFontDatabase::addApplicationFont(BundleFont(QStringLiteral("Jorvanne")));
        // Qt's ids are consecutive, so first + 1 shows that activation added no font of its own.
        QCOMPARE(next, first + 1);
        QFontDatabase::removeApplicationFont(next);
        QCOMPARE(Deactivate(font), Result::Done);
        QVERIFY(LoadedHere(QStringLiteral("Iverlach")));
    }

    // Root writes anywhere; without the override of permissions, a folder without write
    // permission stops it like any user. The folder stays as it was.
    void aFolderThatCannotBeWrittenIsLeftAsItIs() {
        QVERIFY(QDir().mkpath(LinkFolder()));
        // The folder has no write bit for anyone. Group read and execute are set so that the mode
        // comparison also covers bits outside the owner's.
        QVERIFY(QFile::setPermissions(LinkFolder(), QFile::ReadOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup));
        struct stat before {};
        QCOMPARE(stat(QFile::encodeName(LinkFolder()).constData(), &before), 0);

        Result result = Result::Done;
        {
            const PermissionsApply apply;
            result = Activate(BundleFont(QStringLiteral("Elvask")));
        }

        QCOMPARE(result, Result::CannotLink);
        struct stat after {};
        QCOMPARE(stat(QFile::encodeName(LinkFolder()).constData(), &after), 0);
        // The same inode and the same mode show that activation neither replaced the folder nor
        // changed its permissions.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QVERIFY(QDir(LinkFolder()).isEmpty());
        QVERIFY(!LoadedHere(QStringLiteral("Elvask")));
    }

    // The cache of a folder that cannot be scanned is not refreshed: new processes scan it
    // themselves. That is said in the program's log.
    void aCacheRefreshThatFailsIsLogged() {
        // This folder is never created, so it cannot be scanned.
        const QString gone = Scratch() + QStringLiteral("/Gone");
        // QTest fails the test if this warning does not arrive, so the log line is required, not
        // merely allowed.
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(
                QStringLiteral("Could not refresh the fontconfig cache of \"%1\"").arg(gone)));
        FontconfigCache::Refresh(gone);
    }
};

// The .moc include that follows provides the meta-object code for the Q_OBJECT class defined in
// this file.
LIRAMOND_TEST_MAIN(FontActivationTest)
#include "tst_fontactivation.moc"
