/*
 * Checks the path FolderItem stores, read through NativePath. Any given path comes out absolute
 * against the current folder, with doubled slashes, dot and dot-dot names removed and every other
 * character kept. A shell-quoted path is unquoted first. Child resolves a name inside a folder,
 * matching an existing entry without regard to case only inside the program's bundle. initTestCase
 * builds the temporary tree, points the executable path into its Bundle folder and changes to its
 * cwd folder. Expected values name those folders through Expanded.
 */
#include "framework/FolderItem.h"
#include "framework/Runtime.h"
#include "tests/fixture/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The path a FolderItem holds, as given, in shell form and as a child of a folder.
class FolderItemTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        // A bundle of its own, whose names a child may match without regard to case, and a
        // folder of the user's, where names are exact.
        for (const char* folder : {"Bundle/bin", "Bundle/Resources/appFonts", "User", "cwd"})
            QVERIFY(QDir().mkpath(m_root.filePath(QLatin1String(folder))));
        // Twin and TWIN both differ from a lowercase name only in case. Same sits beside an exact
        // same.
        for (const char* file : {"Bundle/Resources/appFonts/Brisvane.ttf", "Bundle/Resources/Twin",
                                 "Bundle/Resources/TWIN", "Bundle/Resources/Same",
                                 "Bundle/Resources/same", "User/exact"}) {
            QFile made(m_root.filePath(QLatin1String(file)));
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        // A link to nothing beside a file whose name differs from it only in case.
        QVERIFY(QFile::link(m_root.filePath(QStringLiteral("nowhere")),
                            m_root.filePath(QStringLiteral("Bundle/Resources/dangling"))));
        // Dangling differs from the broken link dangling only in case, so the childPath row shows
        // whether the link's name, whose target does not exist, still counts as an exact match.
        QFile beside(m_root.filePath(QStringLiteral("Bundle/Resources/Dangling")));
        QVERIFY(beside.open(QIODevice::WriteOnly));
        // Placing the executable in Bundle/bin makes Bundle the bundle whose names Child matches
        // without regard to case.
        Runtime::SetExecutablePath(m_root.filePath(QStringLiteral("Bundle/bin/liramond")));
        // Relative paths resolve against this folder, so CWD and PARENT in the expected values
        // stand for ROOT/cwd and ROOT.
        QVERIFY(QDir::setCurrent(m_root.filePath(QStringLiteral("cwd"))));
    }

    void pathIsAbsoluteAndClean_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("clean already") << "/usr/share/fonts/a.ttf"
                                       << "/usr/share/fonts/a.ttf";
        QTest::newRow("the root") << "/"
                                  << "/";
        QTest::newRow("doubled slashes") << "//usr///share//"
                                         << "/usr/share";
        QTest::newRow("trailing slash") << "/usr/share/"
                                        << "/usr/share";
        QTest::newRow("dot names") << "/usr/./share/."
                                   << "/usr/share";
        // /usr/share/.. goes back to /usr, and /usr/lib/.. goes back to /usr again.
        QTest::newRow("dot-dot names") << "/usr/share/../lib/.."
                                       << "/usr";
        // Qt leaves a path that climbs above the root as it is; the system reads it as the root.
        QTest::newRow("above the root") << "/../.."
                                        << "/../..";
        // Only names that are exactly . or .. are special, so ..., ..b, b.. and .hidden all stay.
        QTest::newRow("names made with dots") << "/a/.../..b/b../.hidden"
                                              << "/a/.../..b/b../.hidden";
        QTest::newRow("backslashes and colons") << "/a\\b/c:d/:e"
                                                << "/a\\b/c:d/:e";
        QTest::newRow("shell characters") << "/tmp/a b'c\"$(x)`y`"
                                          << "/tmp/a b'c\"$(x)`y`";
        QTest::newRow("beyond ASCII") << "/tmp/Schrift für José/字体.ttf"
                                      << "/tmp/Schrift für José/字体.ttf";
        QTest::newRow("relative") << "fonts/a.ttf"
                                  << "CWD/fonts/a.ttf";
        // With the current folder at ROOT/cwd, .. climbs to ROOT, giving ROOT/x/y.
        QTest::newRow("relative, up") << "../x/./y"
                                      << "PARENT/x/y";
        QTest::newRow("dot") << "."
                             << "CWD";
        // An empty path stays empty rather than becoming the current folder, unlike ".".
        QTest::newRow("empty") << ""
                               << "";
    }

    void pathIsAbsoluteAndClean() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const FolderItem item(path);
        QCOMPARE(item.NativePath(), Expanded(expected));
        // Taken again, the path is the same.
        QCOMPARE(FolderItem(item.NativePath()).NativePath(), item.NativePath());
    }

    void shellFormIsReadBack_data() {
        QTest::addColumn<QString>("shellForm");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing to unquote") << "/usr/a.ttf"
                                            << "/usr/a.ttf";
        // The first quoted part ends at the second quote, \' adds a literal quote, and the next
        // quoted part adds c, giving a b'c.
        QTest::newRow("a quote inside") << "'/tmp/a b'\\''c'"
                                        << "/tmp/a b'c";
        // Quotes protect blanks only. The dot-dot is still resolved after unquoting.
        QTest::newRow("dot-dot inside quotes") << "'/tmp/a b/../c'"
                                               << "/tmp/c";
        QTest::newRow("escaped blank") << "/tmp/a\\ b"
                                       << "/tmp/a b";
        // Unquoted to "x y", then made absolute against the current folder.
        QTest::newRow("relative, quoted") << "'x y'"
                                          << "CWD/x y";
    }

    void shellFormIsReadBack() {
        QFETCH(QString, shellForm);
        QFETCH(QString, expected);
        QCOMPARE(FolderItem(shellForm, FolderItem::PathModeShell).NativePath(), Expanded(expected));
    }

    void childPath_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("user: exact") << "User"
                                     << "exact"
                                     << "ROOT/User/exact";
        // In the user's folder the name is kept as given, so a case variant of an existing file is
        // not matched to it.
        QTest::newRow("user: case differs") << "User"
                                            << "EXACT"
                                            << "ROOT/User/EXACT";
        QTest::newRow("user: missing") << "User"
                                       << "missing"
                                       << "ROOT/User/missing";
        QTest::newRow("user: blanks") << "User"
                                      << "a b"
                                      << "ROOT/User/a b";
        QTest::newRow("user: dot") << "User"
                                   << "."
                                   << "ROOT/User";
        QTest::newRow("user: dot-dot") << "User"
                                       << ".."
                                       << "ROOT";
        // An empty name gives the folder itself, as "." does.
        QTest::newRow("user: empty") << "User"
                                     << ""
                                     << "ROOT/User";
        QTest::newRow("user: down and up") << "User"
                                           << "x/../y"
                                           << "ROOT/User/y";
        QTest::newRow("user: trailing slash") << "User"
                                              << "sub/"
                                              << "ROOT/User/sub";
        // An absolute name replaces the folder instead of being appended to it.
        QTest::newRow("user: absolute") << "User"
                                        << "/etc/passwd"
                                        << "/etc/passwd";
        QTest::newRow("user: colon") << "User"
                                     << "a:b"
                                     << "ROOT/User/a:b";
        QTest::newRow("bundle: exact") << "Bundle/Resources"
                                       << "appFonts"
                                       << "ROOT/Bundle/Resources/appFonts";
        // In the bundle, a name that matches an existing entry only without regard to case takes
        // that entry's real spelling.
        QTest::newRow("bundle: case differs") << "Bundle/Resources"
                                              << "APPfonts"
                                              << "ROOT/Bundle/Resources/appFonts";
        QTest::newRow("bundle: a file, case differs")
            << "Bundle/Resources/appFonts"
            << "brisvane.TTF"
            << "ROOT/Bundle/Resources/appFonts/Brisvane.ttf";
        // Twin and TWIN both match twin without regard to case. With two candidates, the name
        // stays as given.
        QTest::newRow("bundle: two match") << "Bundle/Resources"
                                           << "twin"
                                           << "ROOT/Bundle/Resources/twin";
        // The exact match wins over the case match Same.
        QTest::newRow("bundle: exact beside a case match") << "Bundle/Resources"
                                                           << "same"
                                                           << "ROOT/Bundle/Resources/same";
        // The link's target does not exist, yet the exact name is kept instead of switching to
        // Dangling. The entry counts by its name, not by whether it resolves.
        QTest::newRow("bundle: a broken link at the exact name")
            << "Bundle/Resources"
            << "dangling"
            << "ROOT/Bundle/Resources/dangling";
        // A name with no match at any case is kept as given.
        QTest::newRow("bundle: missing") << "Bundle/Resources"
                                         << "missing.ttf"
                                         << "ROOT/Bundle/Resources/missing.ttf";
    }

    void childPath() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const FolderItem parent(m_root.filePath(folder));
        QCOMPARE(parent.Child(name).NativePath(), Expanded(expected));
    }

private:
    // The expected path, with ROOT, CWD and the CWD's PARENT standing for the test's folders.
    QString Expanded(QString expected) const {
        // ROOT is the temporary folder, CWD the current folder, and PARENT the absolute path of
        // the current folder's parent.
        const QString cwd = QDir::currentPath();
        return expected.replace(QStringLiteral("ROOT"), m_root.path())
            .replace(QStringLiteral("PARENT"), QFileInfo(cwd).absolutePath())
            .replace(QStringLiteral("CWD"), cwd);
    }

    // Removed with its contents when the test object is destroyed, as QTemporaryDir does by
    // default.
    QTemporaryDir m_root;
};

LIRAMOND_TEST_MAIN(FolderItemTest)
#include "tst_folderitem.moc"
