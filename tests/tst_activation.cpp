/*
 * Tests the main window's activate button against a private copy of the bundle. A click links the
 * twelve bundle fonts into the font folder one at a time and shows a window-modal sheet; the next
 * click removes the links without a sheet; failures are named in the sheet and the log.
 * initTestCase copies the bundle and starts the program, recording what start-up showed. cleanup
 * puts back fonts set aside, removes the tests' own files and deactivates, then requires an empty
 * log and no listed family. YieldWatcher samples the links at each event-loop turn, so the order
 * of linking can be checked.
 */
#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "framework/SystemLog.h"
#include "tests/fixture/MainWindowClicks.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

namespace {
using TestEnvironment::ClickActivateButton;
// The families in font-table order; both the .ttf file names and the expected listed families come
// from it.
const QStringList kFamilies = TestEnvironment::FontTable();

// Each family name plus .ttf, in table order: Cordelin gives Cordelin.ttf.
QStringList FontFiles(const QStringList& families = kFamilies) {
    QStringList files;
    for (const QString& family : families)
        files << family + QStringLiteral(".ttf");
    return files;
}

QString BundleCopy() {
    return TestEnvironment::Home() + QStringLiteral("/Applications/Liramond");
}
QString BundleFonts() {
    return BundleCopy() + QStringLiteral("/Resources/appFonts");
}
// Another copy of the application's fonts.
QString OtherCopy() {
    return TestEnvironment::Home() + QStringLiteral("/Other");
}

// Where a test puts the bundle's fonts that it takes away.
QString Aside() {
    return BundleCopy() + QStringLiteral("/aside");
}

// A bundle of our own, so that fonts can be taken away without touching the one that the other
// test programs use.
void MakeBundleCopy() {
    const QString built = TestEnvironment::BundleDir() + QStringLiteral("/Resources");
    QVERIFY(QDir().mkpath(BundleFonts()));
    QVERIFY(QDir().mkpath(BundleCopy() + QStringLiteral("/bin")));
    QVERIFY(QFile::copy(built + QStringLiteral("/bundle.ini"),
                        BundleCopy() + QStringLiteral("/Resources/bundle.ini")));
    for (const QString& file : FontFiles())
        QVERIFY(QFile::copy(built + QStringLiteral("/appFonts/") + file,
                            BundleFonts() + QLatin1Char('/') + file));
    // The executable path is pointed into the copy before StartProgram runs, so the started
    // program finds this copy's resources.
    Runtime::SetExecutablePath(BundleCopy() + QStringLiteral("/bin/liramond"));
}

using TestEnvironment::LinkFolder;
using TestEnvironment::OurFamiliesListed;
using TestEnvironment::ReadFile;
using TestEnvironment::StateFile;

// Removes every occurrence of each gone item and ignores items not present: taking Brisvane from
// the table leaves the other eleven in order.
QStringList Without(QStringList list, const QStringList& gone) {
    for (const QString& item : gone)
        list.removeAll(item);
    return list;
}

// The twelve links that stand, in font-table order.
QStringList Links() {
    // Only symbolic links count, so a user's own regular file of the same name is left out; the
    // list keeps table order, whatever order the links were made in.
    QStringList links;
    for (const QString& file : FontFiles())
        if (QFileInfo(LinkFolder() + QLatin1Char('/') + file).isSymLink())
            links << file;
    return links;
}

// Notes at every yield of the command which links stand, until a modal dialog shows.
class YieldWatcher {
public:
    YieldWatcher() {
        // Once a modal dialog has been seen, no more snapshots are taken even after it closes, so
        // turns of the sheet's own loop add nothing.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QApplication::activeModalWidget())
                m_dialogSeen = true;
            if (!m_dialogSeen)
                m_snapshots << Links();
        });
        // An interval of 0 fires on every event-loop pass, so nothing is recorded until the
        // command hands control back to the loop.
        m_timer.start(0);
    }
    // Stopping right after the click keeps loop turns during later checks out of the snapshots.
    void Stop() { m_timer.stop(); }
    const QList<QStringList>& Snapshots() const { return m_snapshots; }
    bool DialogSeen() const { return m_dialogSeen; }

private:
    QTimer m_timer;
    QList<QStringList> m_snapshots;
    bool m_dialogSeen = false;
};

Window1& MainWindow() {
    return Window1::Instance();
}
} // namespace

class ActivationTest : public QObject {
    Q_OBJECT
private slots:
    // Start-up is captured once, because later tests click and leave a state file behind;
    // startsNotActivatedWithoutAStateFile checks the captured values.
    void initTestCase() {
        MakeBundleCopy();
        TestEnvironment::StartProgram();
        // What the start showed, before any test clicked.
        m_atStart.caption = MainWindow().PbActivate().Caption();
        m_atStart.activated = Module1::Activated;
        m_atStart.stateFolderMade = QFileInfo(QFileInfo(StateFile()).path()).isDir();
        m_atStart.stateFileExists = QFileInfo::exists(StateFile());
        m_atStart.linkFolderExists = QFileInfo::exists(LinkFolder());
        m_atStart.listed = OurFamiliesListed();
    }

    // Each test starts from an empty log, so entries from earlier tests do not count against it.
    void init() { m_log.Clear(); }

    // Every test starts not activated, with the whole bundle and no file of the test's in the
    // font folder, whatever a failed check left.
    void cleanup() {
        TestEnvironment::StopAnswering();
        const QDir aside(Aside());
        // A font folder moved aside whole goes back whole; single files set aside then go back one
        // by one, over whatever a test wrote in their place.
        if (aside.exists(QStringLiteral("appFonts")))
            QVERIFY(QDir().rename(aside.filePath(QStringLiteral("appFonts")), BundleFonts()));
        for (const QString& file : aside.entryList(QDir::Files)) {
            QFile::remove(BundleFonts() + QLatin1Char('/') + file); // what a test put there
            QVERIFY(QFile::rename(aside.filePath(file), BundleFonts() + QLatin1Char('/') + file));
        }
        const QFileInfo linkFolder(LinkFolder());
        // A plain file standing where the font folder belongs is removed so the folder can be made
        // again.
        if (linkFolder.isFile())
            QVERIFY(QFile::remove(LinkFolder()));
        // Only regular files in the font folder are the tests' own; links are left for the
        // deactivating click below.
        for (const QFileInfo& own : QDir(LinkFolder()).entryInfoList(QDir::Files))
            if (!own.isSymLink())
                QVERIFY(QFile::remove(own.filePath()));
        // Cleared before the deactivating click, so the check below sees only that click's
        // entries.
        m_log.Clear();
        if (Module1::Activated)
            ClickActivateButton();
        // rmdir succeeds only on an empty folder, so any entry still in it keeps the folder.
        QDir().rmdir(LinkFolder()); // when the test made it
        QDir(OtherCopy()).removeRecursively();
        QCOMPARE(m_log.Entries(), QStringList());
        QVERIFY(!Module1::Activated);
        QCOMPARE(OurFamiliesListed(), QStringList());
    }

    // The state folder is made at start-up, but neither the state file nor the font folder exists
    // yet.
    void startsNotActivatedWithoutAStateFile() {
        QCOMPARE(m_atStart.caption, QStringLiteral("Activate fonts"));
        QVERIFY(!m_atStart.activated);
        QVERIFY(m_atStart.stateFolderMade);
        QVERIFY(!m_atStart.stateFileExists);
        QVERIFY(!m_atStart.linkFolderExists);
        QCOMPARE(m_atStart.listed, QStringList());
    }

    void clickActivatesTheTwelveInOrderAndConfirms() {
        // The recorder is asked for before the click, since the sheet appears during it.
        const auto sheet = TestEnvironment::AnswerNextMessage();
        YieldWatcher watcher;
        ClickActivateButton();
        watcher.Stop();

        // One yield after each of the thirteen items; the last, empty one changes nothing.
        QList<QStringList> expected;
        // Snapshot k holds the first k files: after the third yield Links() gives the table's
        // first three names.
        for (qsizetype done = 1; done <= 12; ++done)
            expected << FontFiles().first(done);
        expected << FontFiles();
        QCOMPARE(watcher.Snapshots(), expected);

        QVERIFY(sheet->shown);
        QCOMPARE(sheet->message, QStringLiteral("All fonts in the app have been activated."));
        QCOMPARE(sheet->explanation,
                 QStringLiteral("They now appear in the all standard applications Fonts menu. "));
        QCOMPARE(sheet->buttons, QStringList{QStringLiteral("OK")});
        // The sheet belongs to the main window and blocks only that window.
        QCOMPARE(sheet->parent, &MainWindow());
        QCOMPARE(sheet->modality, Qt::WindowModal);
        QCOMPARE(sheet->icon, QMessageBox::Information);

        QCOMPARE(MainWindow().PbActivate().Caption(), QStringLiteral("Deactivate fonts"));
        QVERIFY(Module1::Activated);
        QVERIFY(ReadFile(StateFile()).contains("True"));
        QCOMPARE(m_log.Entries(), QStringList());
        // Each link resolves to the same file in this test's bundle copy.
        for (const QString& file : FontFiles())
            QCOMPARE(QFileInfo(LinkFolder() + QLatin1Char('/') + file).canonicalFilePath(),
                     QFileInfo(BundleFonts() + QLatin1Char('/') + file).canonicalFilePath());
        // Another application started now lists them.
        QCOMPARE(OurFamiliesListed(), kFamilies);
    }

    void nextClickDeactivatesWithoutADialog() {
        // The first click activates and CloseNextModal closes its sheet; the log is cleared so
        // only the deactivating click's entries are checked.
        TestEnvironment::CloseNextModal();
        ClickActivateButton();
        QVERIFY(Module1::Activated);
        m_log.Clear();

        YieldWatcher watcher;
        ClickActivateButton();
        watcher.Stop();

        QList<QStringList> expected;
        // Links go from the front in table order: after k yields the last 12 − k remain, so after
        // one yield eleven are left, starting with the second file.
        for (qsizetype done = 1; done <= 12; ++done)
            expected << FontFiles().sliced(done);
        expected << QStringList();
        QCOMPARE(watcher.Snapshots(), expected);
        // No modal was seen, so every yield was recorded and deactivation showed no sheet.
        QVERIFY(!watcher.DialogSeen());

        QCOMPARE(MainWindow().PbActivate().Caption(), QStringLiteral("Activate fonts"));
        QVERIFY(!Module1::Activated);
        // The state file stays, now without True.
        QVERIFY(QFileInfo::exists(StateFile()));
        QVERIFY(!ReadFile(StateFile()).contains("True"));
        QCOMPARE(m_log.Entries(), QStringList());
        QCOMPARE(OurFamiliesListed(), QStringList());
    }

    // The sheet names the files that were not activated and why, and the log has one entry for
    // each failure. Some activated: the command ends activated. None: it stays as it was.
    void activationWithFilesThatFail_data() {
        QTest::addColumn<QStringList>("missing");     // taken out of the bundle
        QTest::addColumn<QStringList>("usersOwn");    // the user's files in the link folder
        QTest::addColumn<bool>("linkFolderBlocked");  // a plain file where the folder must be
        QTest::addColumn<QStringList>("explanation"); // what the explanation must name
        QTest::addColumn<QStringList>("failed");      // files the log names
        QTest::addColumn<QString>("reason");          // why they failed

        const QStringList all = FontFiles();
        const QString inTheWay = QStringLiteral("another file of that name is in the font folder");
        // Files missing from the bundle are named in the explanation but not logged, so the failed
        // list and reason are empty.
        QTest::newRow("two missing")
            << QStringList{QStringLiteral("Cordelin.ttf"), QStringLiteral("JorvanneItalic.ttf")}
            << QStringList() << false
            << QStringList{QStringLiteral("Cordelin.ttf"), QStringLiteral("JorvanneItalic.ttf")}
            << QStringList() << QString();
        // All twelve missing: the test moves the whole font folder aside, nothing activates, and
        // still nothing is logged.
        QTest::newRow("font folder gone")
            << all << QStringList() << false << all << QStringList() << QString();
        // A user's regular file with one font's name makes that font fail and be logged with the
        // in-the-way reason; the other eleven activate.
        QTest::newRow("user's own file in the way")
            << QStringList() << QStringList{QStringLiteral("Dorvessa.ttf")} << false
            << QStringList{QStringLiteral("Dorvessa.ttf")}
            << QStringList{QStringLiteral("Dorvessa.ttf")} << inTheWay;
        QTest::newRow("user's own files in the way of all")
            << QStringList() << all << false << all << all << inTheWay;
        // A plain file where the font folder goes makes all twelve fail with the folder reason.
        QTest::newRow("user font folder not writable")
            << QStringList() << QStringList() << true << all << all
            << QStringLiteral("the font folder cannot be made");
    }

    void activationWithFilesThatFail() {
        QFETCH(QStringList, missing);
        QFETCH(QStringList, usersOwn);
        QFETCH(bool, linkFolderBlocked);
        QFETCH(QStringList, explanation);
        QFETCH(QStringList, failed);
        QFETCH(QString, reason);

        const QString aside = Aside();
        QVERIFY(QDir().mkpath(aside));
        // With every file missing, the whole appFonts folder is moved aside as one, under the name
        // cleanup moves back.
        if (missing == FontFiles())
            QVERIFY(QDir().rename(BundleFonts(), aside + QStringLiteral("/appFonts")));
        else
            for (const QString& file : missing)
                QVERIFY(QFile::rename(BundleFonts() + QLatin1Char('/') + file,
                                      aside + QLatin1Char('/') + file));
        // The font folder's parent is made first, so a blocking file can be written where the
        // folder would be.
        QVERIFY(QDir().mkpath(QFileInfo(LinkFolder()).path()));
        if (linkFolderBlocked) {
            QFile blocker(LinkFolder());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.write("not a folder");
        }
        for (const QString& file : usersOwn) {
            QVERIFY(QDir().mkpath(LinkFolder()));
            QFile own(LinkFolder() + QLatin1Char('/') + file);
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write("the user's own");
        }

        const auto sheet = TestEnvironment::AnswerNextMessage();
        ClickActivateButton();

        // No row both removes and fails the same file, so the sum counts distinct fonts: two
        // missing and none failed gives 2, and ten fonts activate.
        const bool noneActivated = missing.size() + failed.size() == 12;
        QVERIFY(sheet->shown);
        QCOMPARE(sheet->message, noneActivated
                                     ? QStringLiteral("The fonts could not be activated.")
                                     : QStringLiteral("Some fonts could not be activated."));
        // Each file is named in the explanation exactly when the row lists it.
        for (const QString& file : FontFiles())
            QCOMPARE(sheet->explanation.contains(file), explanation.contains(file));
        // Files that failed for the same reason share a line, which the folder follows.
        if (!failed.isEmpty())
            QVERIFY2(sheet->explanation.contains(
                         failed.join(QStringLiteral(", ")) + QStringLiteral(": ") + reason +
                         QStringLiteral(".\nThe font folder is ") + LinkFolder() + '.'),
                     qPrintable(sheet->explanation));
        // The "now appear" sentence is there only when at least one font activated.
        QCOMPARE(sheet->explanation.contains(QStringLiteral("now appear")), !noneActivated);
        QCOMPARE(sheet->buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(sheet->parent, &MainWindow());
        QStringList entries;
        // One entry per failed file, naming its path in this bundle, in the row's order.
        for (const QString& file : failed)
            entries << QStringLiteral("Problem activating ") + BundleFonts() + QLatin1Char('/') +
                           file;
        QCOMPARE(m_log.Entries(), entries);
        QCOMPARE(MainWindow().PbActivate().Caption(), noneActivated
                                                          ? QStringLiteral("Activate fonts")
                                                          : QStringLiteral("Deactivate fonts"));
        QCOMPARE(Module1::Activated, !noneActivated);
        QCOMPARE(ReadFile(StateFile()).contains("True"), !noneActivated);
        // The listed families are the table less the missing and failed files, with .ttf stripped:
        // two missing leaves ten.
        QCOMPARE(OurFamiliesListed(),
                 Without(kFamilies, QStringList(missing + failed)
                                        .replaceInStrings(QStringLiteral(".ttf"), QString())));
        // The user's own files keep their bytes; activation never writes over them.
        for (const QString& file : usersOwn)
            QCOMPARE(ReadFile(LinkFolder() + QLatin1Char('/') + file),
                     QByteArray("the user's own"));
    }

    // After the application was copied or moved, or a copy deleted, the links point elsewhere:
    // deactivating removes them all the same, and only them.
    void deactivationRemovesLinksMadeByAnyCopy() {
        TestEnvironment::CloseNextModal();
        ClickActivateButton();
        QVERIFY(Module1::Activated);
        const QString otherCopy = OtherCopy() + QStringLiteral("/appFonts");
        QVERIFY(QDir().mkpath(otherCopy));
        const QStringList files = FontFiles();
        // Each link is remade by its index modulo 3, four of each kind: indexes 0, 3, 6 and 9
        // point into another copy, 1, 4, 7 and 10 into a folder that does not exist, and 2, 5, 8
        // and 11 at themselves.
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString link = LinkFolder() + QLatin1Char('/') + files[i];
            QVERIFY(QFile::remove(link));
            const QString copy = otherCopy + QLatin1Char('/') + files[i];
            if (i % 3 == 0) { // into another copy
                QVERIFY(QFile::copy(BundleFonts() + QLatin1Char('/') + files[i], copy));
                QVERIFY(QFile::link(copy, link));
            } else if (i % 3 == 1) { // into a copy since deleted
                QVERIFY(QFile::link(TestEnvironment::Home() + QStringLiteral("/Gone/") + files[i],
                                    link));
            } else { // at itself
                // A link whose target is its own path cannot be resolved, so deactivation has to
                // remove it without following it.
                QCOMPARE(symlink(QFile::encodeName(link).constData(),
                                 QFile::encodeName(link).constData()),
                         0);
            }
        }

        YieldWatcher watcher;
        ClickActivateButton();
        watcher.Stop();

        QVERIFY(!watcher.DialogSeen());
        QCOMPARE(m_log.Entries(), QStringList());
        QCOMPARE(MainWindow().PbActivate().Caption(), QStringLiteral("Activate fonts"));
        QVERIFY(!Module1::Activated);
        QVERIFY(!ReadFile(StateFile()).contains("True"));
        // With every link gone and nothing else in it, the font folder itself is removed.
        QVERIFY(!QFileInfo::exists(LinkFolder()));
        // Only links went: the four font copies for indexes 0, 3, 6 and 9 remain in the other
        // copy.
        QCOMPARE(QDir(otherCopy).entryList(QDir::Files).size(), 4);
        QCOMPARE(OurFamiliesListed(), QStringList());
    }

    // Links that another copy of the application made, and no state file (deleted, or a new
    // data folder): the click takes them over, each swapped for a link into this bundle.
    void activationTakesOverTheLinksOfAnotherCopy_data() {
        // Within a row, all twelve links are of the same kind.
        QTest::addColumn<QString>("pointsTo");
        QTest::newRow("into another copy") << "copy";
        QTest::newRow("into a copy since deleted") << "gone";
        QTest::newRow("at itself") << "loop";
    }

    void activationTakesOverTheLinksOfAnotherCopy() {
        QFETCH(QString, pointsTo);
        const QString otherCopy = OtherCopy() + QStringLiteral("/appFonts");
        QVERIFY(QDir().mkpath(otherCopy));
        QVERIFY(QDir().mkpath(LinkFolder()));
        // For "copy" the target file exists; for "gone" it is a file never written into that
        // folder; for "loop" each link points at itself.
        for (const QString& file : FontFiles()) {
            const QString link = LinkFolder() + QLatin1Char('/') + file;
            QString target = otherCopy + QLatin1Char('/') + file;
            if (pointsTo == "copy")
                QVERIFY(QFile::copy(BundleFonts() + QLatin1Char('/') + file, target));
            if (pointsTo == "loop")
                target = link;
            QCOMPARE(
                symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
                0);
        }
        // With the state file gone the program has no record of the old activation, so the click
        // activates.
        QFile::remove(StateFile());

        const auto sheet = TestEnvironment::AnswerNextMessage();
        ClickActivateButton();

        QVERIFY(sheet->shown);
        QCOMPARE(sheet->message, QStringLiteral("All fonts in the app have been activated."));
        QCOMPARE(m_log.Entries(), QStringList());
        QVERIFY(ReadFile(StateFile()).contains("True"));
        QCOMPARE(MainWindow().PbActivate().Caption(), QStringLiteral("Deactivate fonts"));
        // Nothing but the twelve links, each into this bundle: no temporary link is left.
        QCOMPARE(TestEnvironment::Entries(LinkFolder()), FontFiles());
        for (const QString& file : FontFiles())
            QCOMPARE(QFileInfo(LinkFolder() + QLatin1Char('/') + file).symLinkTarget(),
                     BundleFonts() + QLatin1Char('/') + file);
        QCOMPARE(OurFamiliesListed(), kFamilies);
        // The other copy's fonts stay; only the links change.
        if (pointsTo == "copy")
            QCOMPARE(QDir(otherCopy).entryList(QDir::Files), FontFiles());
    }

    // A font file of the bundle that became something else while the program runs is judged as
    // it is at the click, as a fresh start would: it is not linked, and the sheet says so.
    void aFontReplacedWhileRunningIsNotActivated_data() {
        QTest::addColumn<bool>("inPlace"); // rewritten, or another file put in its place
        QTest::newRow("rewritten as text") << true;
        QTest::newRow("replaced by a text file") << false;
    }

    void aFontReplacedWhileRunningIsNotActivated() {
        QFETCH(bool, inPlace);
        const QString font = BundleFonts() + QStringLiteral("/Brisvane.ttf");
        QVERIFY(QDir().mkpath(Aside()));
        const QString aside = Aside() + QStringLiteral("/Brisvane.ttf");
        // The original is kept aside either way (copied when rewritten in place, moved otherwise),
        // so cleanup can put it back over the text file.
        QVERIFY(inPlace ? QFile::copy(font, aside) : QFile::rename(font, aside));
        QFile text(font);
        // Truncate turns the in-place case into a rewrite of the same file; in the other case,
        // opening makes a new file under the old name.
        QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
        text.write("Brisvane, as plain text\n");
        text.close();

        const auto sheet = TestEnvironment::AnswerNextMessage();
        ClickActivateButton();

        QVERIFY(sheet->shown);
        QCOMPARE(sheet->message, QStringLiteral("Some fonts could not be activated."));
        QVERIFY2(sheet->explanation.contains(
                     QStringLiteral("Brisvane.ttf: not a font file, or unreadable.")),
                 qPrintable(sheet->explanation));
        QVERIFY(!sheet->explanation.contains(QStringLiteral("All fonts")));
        // Only the replaced font is logged, with its path in the bundle.
        QCOMPARE(m_log.Entries(), QStringList{QStringLiteral("Problem activating ") + font});
        m_log.Clear();
        QVERIFY(!QFileInfo(LinkFolder() + QStringLiteral("/Brisvane.ttf")).isSymLink());
        // Eleven families are listed: all but Brisvane.
        QCOMPARE(OurFamiliesListed(), Without(kFamilies, {QStringLiteral("Brisvane")}));
    }

private:
    TestEnvironment::CapturedLog m_log;
    // The flag defaults are the opposite of what start-up should show, so a capture that never ran
    // fails those checks.
    struct {
        QString caption;
        bool activated = true;
        bool stateFolderMade = false;
        bool stateFileExists = true;
        bool linkFolderExists = true;
        QStringList listed;
    } m_atStart;
};

LIRAMOND_TEST_MAIN(ActivationTest)
#include "tst_activation.moc"
