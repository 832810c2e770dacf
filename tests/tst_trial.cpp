/*
 * Tests the trial window that opens when a specimen row of the main window is clicked: its layout,
 * the family its text area shows, how keys edit it, and what OK and Cancel do. OK runs the
 * bundle's sesame.sh installer on the row's font, and a failure is reported in one message box,
 * which ModalWatcher closes and records. The program is started once for all tests, with a
 * temporary sandbox as the working folder. CopyBundle points the program at a fresh copy of the
 * bundle. cleanup closes the window, restores the bundle's own path and removes installed fonts,
 * so that each test starts from the same state.
 */
#include "fonts/Play.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "shell/App.h"
#include "tests/fixture/TestEnvironment.h"

#include <QDirIterator>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The text area's starting text; edits are checked against it, and its size gives the rows for a
// caret or selection at the end.
const QString kSample = QStringLiteral("The quick brown fox jumps over a lazy dog.");

// Clicks the specimen row of that font-table index, scrolling it into view first.
void ClickRow(qint64 fonte) {
    Window1& window = Window1::Instance();
    // Scrolls so that the row sits near the top, within a scroll range of 0 to 9: row 1 gives 0,
    // row 5 gives 2, and row 12 gives 9.
    window.ScrollBar1().SetValue(std::clamp<qint64>(fonte - 3, 0, 9));
    // Rows are 200 pixels tall and the click lands in the middle of the row: row 12 with scroll 9
    // gives (12 - 1 - 9) * 200 + 100 = 300, and row 1 with scroll 0 gives 100.
    const qint64 y = (fonte - 1 - window.ScrollBar1().Value()) * 200 + 100;
    QTest::mouseClick(&window.Canvas1(), Qt::LeftButton, {}, QPoint(350, int(y)));
}

// Null when no trial window exists, which is how the tests see that a button or key closed it.
Play* OpenTrial() {
    return Window::FindInstance<Play>();
}

// Closes whatever modal dialog comes up while it lives, keeping its texts.
class ModalWatcher {
public:
    // The timer fires in whatever event loop is running, including a message box's own modal loop,
    // so a box shown by a blocking call is still caught and closed.
    ModalWatcher() {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_texts << box->text() + QLatin1Char('\n') + box->informativeText();
                // Closing ends the box's modal loop, so the code that showed it can go on.
                box->close();
            }
        });
        m_poll.start(20);
    }
    // Texts in the order the boxes appeared; an empty list means that no box came up.
    QStringList Texts() const { return m_texts; }

private:
    QTimer m_poll;
    QStringList m_texts;
};

// Bare file names, searched recursively under the user's font folder, so that tests can look for a
// name such as Dorvessa.ttf.
QStringList InstalledFiles() {
    QStringList names;
    QDirIterator files(TestEnvironment::FontsHome(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        names << QFileInfo(files.next()).fileName();
    return names;
}

// Full paths of files and folders, hidden ones included, found at any depth, that match the
// wildcard pattern; used to find PWNED markers.
QStringList FilesNamedLike(const QString& folder, const QString& pattern) {
    QStringList found;
    QDirIterator files(folder, {pattern}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        found << files.next();
    return found;
}
} // namespace

class TrialTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Commands smuggled in through a path would run here.
        QVERIFY(m_sandbox.isValid());
        // Relative paths made by a shell, such as touch PWNED, land in the sandbox, which
        // cleanupTestCase searches.
        QVERIFY(QDir::setCurrent(m_sandbox.path()));
        // Kept so that cleanup can undo the redirection made by CopyBundle.
        m_bundleExecutable = Runtime::ExecutablePath();
        TestEnvironment::StartProgram();
        QVERIFY(QTest::qWaitForWindowExposed(&Window1::Instance()));
        // The text area shows the bundle's families once the start has added them.
        QTRY_VERIFY(TestEnvironment::BundleFontsAdded());
    }

    void cleanup() {
        // A window left open by a test would otherwise be reused by the next ClickRow.
        TestEnvironment::CloseOpenWindow<Play>();
        Runtime::SetExecutablePath(m_bundleExecutable);
        // The fonts a test installed go, so that the next test installs them anew.
        const QDir installed(TestEnvironment::FontsHome());
        // Hidden files are removed too, so that no trace of an earlier install is left.
        for (const QString& file : installed.entryList(QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(installed.filePath(file)));
    }

    void cleanupTestCase() {
        // The PWNED* pattern also covers PWNED2 and PWNED3 from the newline row, in both the home
        // folder and the sandbox.
        QVERIFY2(FilesNamedLike(TestEnvironment::Home(), QStringLiteral("PWNED*")).isEmpty() &&
                     FilesNamedLike(m_sandbox.path(), QStringLiteral("PWNED*")).isEmpty(),
                 "a command from a folder name ran");
    }

    void design() {
        ClickRow(1);
        Play* play = OpenTrial();
        QVERIFY(play);
        QCOMPARE(play->windowTitle(), QStringLiteral("Try it out"));
        // The content area is 600 by 400, independent of the window frame, and the window's top
        // left is at 200, 200.
        QCOMPARE(play->Content()->size(), QSize(600, 400));
        QCOMPARE(play->geometry().topLeft(), QPoint(200, 200));
        const std::pair<QWidget*, QRect> controls[] = {
            {&play->TextArea1(), QRect(20, 103, 560, 242)},
            {&play->PushButton1(), QRect(500, 360, 80, 20)},
            {&play->Label1(), QRect(20, 7, 553, 70)},
            {&play->PushButton2(), QRect(20, 360, 80, 20)}};
        for (const auto& [control, geometry] : controls)
            QCOMPARE(control->geometry(), geometry);
        QCOMPARE(play->PushButton1().Caption(), QStringLiteral("OK"));
        QVERIFY(play->PushButton1().isDefault());
        QCOMPARE(play->PushButton2().Caption(), QStringLiteral("Cancel"));

        // Two paragraphs, each ended by a carriage return, shown as two lines.
        const QString label = play->Label1().Value();
        // The stored value keeps a carriage return after each paragraph, while the shown text has
        // a line feed between them and no return at the end.
        QCOMPARE(label.size(), 314);
        QCOMPARE(label.count(QLatin1Char('\r')), 2);
        QVERIFY(label.endsWith(QStringLiteral("Cancel to come back.\r")));
        QVERIFY(play->Label1().text().endsWith(
            QStringLiteral("They will print fine.\nIf you are satisfied, click OK to install. "
                           "Cancel to come back.")));
        QVERIFY(play->Label1().wordWrap());

        QCOMPARE(play->TextArea1().Value(), kSample);
        QCOMPARE(play->TextArea1().font().pointSize(), 50);

        // Resizing moves and stretches nothing.
        play->resize(900, 700);
        // Lets any queued layout run before the geometries are checked again.
        QCoreApplication::processEvents();
        for (const auto& [control, geometry] : controls)
            QCOMPARE(control->geometry(), geometry);
    }

    // The text area shows the family of the row clicked, a font of the bundle itself.
    void opensInTheFamilyOfTheRow_data() {
        // The row index becomes App().fonte, and App().police becomes the family name.
        QTest::addColumn<qint64>("fonte");
        QTest::addColumn<QString>("family");
        QTest::newRow("top row") << qint64(1) << "Brisvane";
        QTest::newRow("design-time family") << qint64(3) << "Dorvessa";
        QTest::newRow("bottom row") << qint64(12) << "JorvanneItalic";
    }

    void opensInTheFamilyOfTheRow() {
        QFETCH(qint64, fonte);
        QFETCH(QString, family);
        ClickRow(fonte);
        QCOMPARE(App().fonte, fonte);
        Play* play = OpenTrial();
        QVERIFY(play);
        QVERIFY(play->isVisible());
        QCOMPARE(App().police, family);
        // QFontInfo gives the family actually resolved, so this fails if the bundle's family is
        // not available and another font is substituted.
        QCOMPARE(QFontInfo(play->TextArea1().font()).family(), family);
        QCOMPARE(play->TextArea1().Value(), kSample);
    }

    // Typing puts the new character in the window's family and leaves a bare caret after it.
    void typingKeepsTheFamily() {
        ClickRow(2);
        TextArea& text = OpenTrial()->TextArea1();
        // A different font is set first, to show that typing puts the window's family back.
        text.SetTextFont(QStringLiteral("DejaVu Sans"));
        text.SetSelStart(5);
        QTest::keyClick(&text, Qt::Key_X);
        // Offset 5 is just after "The q", so the x goes in there and the caret moves to 6.
        QCOMPARE(text.Value(), QStringLiteral("The qxuick brown fox jumps over a lazy dog."));
        QCOMPARE(text.SelStart(), 6);
        QCOMPARE(text.SelLength(), 0);
        // Cordelin is the family of row 2, the row clicked.
        QCOMPARE(QFontInfo(text.font()).family(), QStringLiteral("Cordelin"));

        // Every key reaches the text area, deleting and moving included.
        QTest::keyClick(&text, Qt::Key_Backspace);
        QTest::keyClick(&text, Qt::Key_Left);
        QCOMPARE(text.Value(), kSample);
        // Backspace removes the x, leaving the caret at 5, and Left moves it to 4.
        QCOMPARE(text.SelStart(), 4);
    }

    // A key release turns a selection that starts after the first character into a bare caret
    // at its start; at offset 0 it changes nothing.
    void keyReleaseCollapsesTheSelection_data() {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::newRow("caret inside") << 5 << 5 << 5 << 0;
        // Anchor 3 and position 8 collapse to a caret at 3, the start; the backwards row gives the
        // same result.
        QTest::newRow("selection forwards") << 3 << 8 << 3 << 0;
        QTest::newRow("selection backwards") << 8 << 3 << 3 << 0;
        QTest::newRow("caret at the start") << 0 << 0 << 0 << 0;
        // A selection that starts at offset 0 keeps its full length.
        QTest::newRow("whole text") << 0 << int(kSample.size()) << 0 << int(kSample.size());
        QTest::newRow("caret at the end")
            << int(kSample.size()) << int(kSample.size()) << int(kSample.size()) << 0;
    }

    void keyReleaseCollapsesTheSelection() {
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        ClickRow(4);
        TextArea& text = OpenTrial()->TextArea1();
        QTextCursor cursor = text.textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        text.setTextCursor(cursor);
        // Releasing Shift alone changes no text, so only the collapse of the selection is tested.
        QTest::keyRelease(&text, Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(text.SelStart(), selStart);
        QCOMPARE(text.SelLength(), selLength);
        QCOMPARE(text.Value(), kSample);
    }

    void emptyTextStaysEmpty() {
        ClickRow(5);
        TextArea& text = OpenTrial()->TextArea1();
        // An empty value with Backspace pressed leaves the text empty and the caret at 0.
        text.SetValue(QString());
        QTest::keyClick(&text, Qt::Key_Backspace);
        QCOMPARE(text.Value(), QString());
        QCOMPARE(text.SelStart(), 0);
    }

    // Return makes a line break in the text; Escape is Cancel.
    void returnAndEscape() {
        ClickRow(6);
        Play* play = OpenTrial();
        play->activateWindow();
        // The window is activated and the text area focused, so that Return and Escape follow the
        // normal key routing to the window.
        QVERIFY(QTest::qWaitForWindowActive(play));
        TextArea& text = play->TextArea1();
        text.setFocus();
        text.SetSelStart(3);
        // A line break is inserted at offset 3: "The" then a newline, then " quick...".
        QTest::keyClick(&text, Qt::Key_Return);
        QCOMPARE(text.Value(), QStringLiteral("The\n quick brown fox jumps over a lazy dog."));
        // Return did not trigger the default OK button, so the window is still open.
        QVERIFY(OpenTrial());
        QTest::keyClick(&text, Qt::Key_Escape);
        // The deletions posted while the window closed are run now, so that OpenTrial no longer
        // finds it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!OpenTrial());
    }

    // OK installs the row's font for the user: a separate fontconfig client lists it.
    void okInstallsTheFont() {
        // The family must not be listed before OK, or the test would prove nothing.
        QVERIFY(!TestEnvironment::ListedFamilies().contains(QStringLiteral("Dorvessa")));
        ClickRow(3);
        // Created before the push, so that a box shown during the install is caught; an empty list
        // means success was silent.
        ModalWatcher dialogs;
        QTest::mouseClick(&OpenTrial()->PushButton1(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!OpenTrial());
        QCOMPARE(dialogs.Texts(), QStringList());
        QVERIFY(InstalledFiles().contains(QStringLiteral("Dorvessa.ttf")));
        QVERIFY(TestEnvironment::ListedFamilies().contains(QStringLiteral("Dorvessa")));
    }

    // While the window is open another row moves it back and changes it to that row's font,
    // which is what OK installs; what the user typed stays. The same row again changes nothing.
    void anotherRowWhileOpen_data() {
        QTest::addColumn<qint64>("second");
        QTest::addColumn<QString>("family");
        QTest::newRow("another row") << qint64(5) << "Fennoch";
        QTest::newRow("family unchanged") << qint64(3) << "Dorvessa";
    }

    void anotherRowWhileOpen() {
        QFETCH(qint64, second);
        QFETCH(QString, family);
        ClickRow(3);
        Play* play = OpenTrial();
        TextArea& text = play->TextArea1();
        text.SetSelStart(0);
        QTest::keyClicks(&text, QStringLiteral("Ab"));
        const QString typed = text.Value();
        // The window is moved away so that the second click can be seen moving it back.
        play->move(420, 310);
        ClickRow(second);
        // The same window object is reused, not a second one opened.
        QCOMPARE(OpenTrial(), play);
        QCOMPARE(play->geometry().topLeft(), QPoint(200, 200));
        QCOMPARE(App().fonte, second);
        QCOMPARE(App().police, family);
        QCOMPARE(QFontInfo(text.font()).family(), family);
        // The user's typed text survives the change of family.
        QCOMPARE(text.Value(), typed);
        // Typing on keeps the family shown.
        QTest::keyClick(&text, Qt::Key_C);
        QCOMPARE(QFontInfo(text.font()).family(), family);
        const QString file = family + QStringLiteral(".ttf");
        // cleanup removed earlier installs, so the file appears only through this OK.
        QVERIFY(!InstalledFiles().contains(file));
        ModalWatcher dialogs;
        play->PushButton1().Push();
        QCOMPARE(dialogs.Texts(), QStringList());
        QVERIFY(InstalledFiles().contains(file));
        QVERIFY(TestEnvironment::ListedFamilies().contains(family));
    }

    // OK runs the installer once; Cancel runs nothing. Both close the window.
    void buttonsRunTheInstallerOrNot_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void buttonsRunTheInstallerOrNot() {
        QFETCH(bool, ok);
        // A separate copy, so that the script can be overwritten without touching the built
        // bundle.
        const QString resources = CopyBundle(QStringLiteral("plain"));
        const QString marker = resources + QStringLiteral("/ran");
        WriteScript(resources, QStringLiteral("echo \"$1\" >> \"${0%/*}/ran\""));
        ClickRow(9);
        Play* play = OpenTrial();
        (ok ? play->PushButton1() : play->PushButton2()).Push();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!OpenTrial());
        QCOMPARE(QFile::exists(marker), ok);
        if (ok) {
            QFile ran(marker);
            QVERIFY(ran.open(QIODevice::ReadOnly));
            // The script is given the row-9 font's path inside the copy.
            QCOMPARE(QString::fromUtf8(ran.readAll()),
                     resources + QStringLiteral("/Liramond/Jorvanne.ttf\n"));
        }
    }

    // A bundle in a folder whose name the shell would otherwise read as commands still installs
    // the right font, and nothing else runs.
    void hostileFolderNames_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<qint64>("fonte");
        QTest::addColumn<QString>("file");
        // Quotes, a command substitution, a newline and backticks all break the argument or run
        // touch PWNED if the path reaches a shell unquoted; the sandbox is searched afterwards.
        QTest::newRow("quotes and substitution")
            << "a b'c\"$(touch PWNED);d" << qint64(7) << "Hestrin.ttf";
        QTest::newRow("newline") << "two\nlines; touch PWNED2 `touch PWNED3` #" << qint64(8)
                                 << "Iverlach.ttf";
    }

    void hostileFolderNames() {
        QFETCH(QString, folder);
        QFETCH(qint64, fonte);
        QFETCH(QString, file);
        CopyBundle(folder);
        ClickRow(fonte);
        ModalWatcher dialogs;
        OpenTrial()->PushButton1().Push();
        QCOMPARE(dialogs.Texts(), QStringList());
        QVERIFY(InstalledFiles().contains(file));
        QVERIFY(FilesNamedLike(m_sandbox.path(), QStringLiteral("PWNED*")).isEmpty());
    }

    // A failed installation says so, naming the font and what the installer reported.
    void failureIsReported_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reported");
        QTest::newRow("script fails") << "fails"
                                      << "sesame.sh: disk full";
        QTest::newRow("script missing") << "missing"
                                        << "not found";
        QTest::newRow("script not executable") << "not executable"
                                               << "Permission denied";
        QTest::newRow("font file missing") << "no font"
                                           << "no such file";
    }

    void failureIsReported() {
        QFETCH(QString, fault);
        QFETCH(QString, reported);
        // A copy, so that the script or the font can be broken without harming the built bundle.
        const QString resources = CopyBundle(QStringLiteral("faulty"));
        const QString script = resources + QStringLiteral("/sesame.sh");
        if (fault == QLatin1String("fails"))
            WriteScript(resources, QStringLiteral("echo 'sesame.sh: disk full' >&2; exit 3"));
        else if (fault == QLatin1String("missing"))
            QVERIFY(QFile::remove(script));
        else if (fault == QLatin1String("not executable"))
            QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner));
        else
            QVERIFY(QFile::remove(resources + QStringLiteral("/appFonts/Elvask.ttf")));
        ClickRow(4);
        ModalWatcher dialogs;
        OpenTrial()->PushButton1().Push();
        // Exactly one box, whatever the fault.
        QCOMPARE(dialogs.Texts().size(), 1);
        const QString shown = dialogs.Texts().first();
        QVERIFY2(shown.contains(QStringLiteral("“Elvask”")) && shown.contains(reported),
                 qPrintable(shown));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!OpenTrial());
        QVERIFY(!InstalledFiles().contains(QStringLiteral("Elvask.ttf")));
    }

    // What the message says matches what the installer did: a font in place whose cache could
    // not be refreshed was installed; a missing fontconfig tool is named, not taken for a file
    // that is no font.
    void installOutcomesAreTold_data() {
        QTest::addColumn<QString>("fontconfigTools"); // what the PATH offers of them
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<bool>("installed");
        const QStringList later = {"Applications may list it only after they restart."};
        QTest::newRow("cache refresh fails") << "fc-query, failing fc-cache"
                                             << "The font “Elvask” was installed."
                                             << later + QStringList{"disk quota exceeded"} << true;
        QTest::newRow("cache refresh interrupted")
            << "fc-query, interrupted fc-cache"
            << "The font “Elvask” was installed." << later + QStringList{"was interrupted"} << true;
        QTest::newRow("no fc-cache") << "fc-query"
                                     << "The font “Elvask” was installed."
                                     << later + QStringList{"fc-cache was not found"} << true;
        QTest::newRow("no fc-query") << "fc-cache"
                                     << "The font “Elvask” could not be installed."
                                     << QStringList{"fc-query", "was not found"} << false;
    }

    void installOutcomesAreTold() {
        QFETCH(QString, fontconfigTools);
        QFETCH(QString, headline);
        QFETCH(QStringList, told);
        QFETCH(bool, installed);
        // This folder becomes the whole PATH, holding links to the basic tools the installer uses
        // and to whichever fontconfig tools the row offers.
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        QStringList tools = {"cp", "mv", "mkdir", "mktemp", "chmod", "rm", "cmp"};
        // Every row except "fc-cache" offers the real fc-query.
        if (fontconfigTools.contains(QLatin1String("fc-query")))
            tools << "fc-query";
        // Only the "fc-cache" row links the real fc-cache; the rows with " fc-cache" (with a
        // space) get a stub below instead, and "fc-query" has none at all.
        if (fontconfigTools == QLatin1String("fc-cache"))
            tools << "fc-cache";
        for (const QString& tool : tools)
            QVERIFY(QFile::link(QStandardPaths::findExecutable(tool), bin.filePath(tool)));
        if (fontconfigTools.contains(QLatin1String(" fc-cache"))) {
            QFile stub(bin.filePath(QStringLiteral("fc-cache")));
            QVERIFY(stub.open(QIODevice::WriteOnly));
            // A logout's SIGTERM reaches the installer while the cache is refreshed.
            stub.write(fontconfigTools.contains(QLatin1String("interrupted"))
                           ? "#!/bin/sh\nkill -TERM $PPID\nexit 0\n"
                           : "#!/bin/sh\necho 'fc-cache: disk quota exceeded' >&2\nexit 1\n");
            stub.close();
            // Without the execute bit, the shell would report the stub as not executable rather
            // than running it.
            QVERIFY(stub.setPermissions(stub.permissions() | QFile::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        // Puts PATH back even when a failed check returns early from the test.
        const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });
        qputenv("PATH", QFile::encodeName(bin.path()));

        ClickRow(4);
        ModalWatcher dialogs;
        OpenTrial()->PushButton1().Push();
        // PATH is restored before the checks, because ListedFamilies runs fc-list.
        qputenv("PATH", path); // fc-list below needs the whole PATH
        QCOMPARE(dialogs.Texts().size(), 1);
        const QString shown = dialogs.Texts().first();
        // The first line says whether the font was installed; the lines after it give the details.
        QCOMPARE(shown.section(QLatin1Char('\n'), 0, 0), headline);
        for (const QString& part : told)
            QVERIFY2(shown.contains(part), qPrintable(shown));
        // A missing tool must not be reported as a file that is not a font.
        QVERIFY2(!shown.contains(QStringLiteral("not a font file")), qPrintable(shown));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!OpenTrial());
        QCOMPARE(InstalledFiles().contains(QStringLiteral("Elvask.ttf")), installed);
        // A font in place is listed by an application started afterwards.
        QCOMPARE(TestEnvironment::ListedFamilies().contains(QStringLiteral("Elvask")), installed);
    }

private:
    // A copy of the built bundle under a fresh folder of that name, which the program then
    // runs from; returns the copy's Resources folder.
    QString CopyBundle(const QString& folderName) {
        // The random suffix gives each call a new parent folder, even when two calls use the same
        // folder name.
        auto* parent = new QTemporaryDir(m_sandbox.filePath(QStringLiteral("bundle-XXXXXX")));
        parent->setAutoRemove(true);
        // Kept in m_copies, so each copy lives until the test object goes and is then removed
        // automatically.
        m_copies.emplace_back(parent);
        const QString place = parent->filePath(folderName);
        // An empty result means the copy was not made.
        if (!QDir().mkpath(place))
            return {};
        const QString bundle = place + QStringLiteral("/Liramond");
        // cp -a copies the bundle recursively and keeps file modes, so the copied sesame.sh stays
        // executable.
        if (QProcess::execute(QStringLiteral("cp"),
                              {QStringLiteral("-a"), TestEnvironment::BundleDir(), bundle}) != 0)
            return {};
        // The program now takes its resources and installer from the copy; cleanup sets the path
        // back.
        Runtime::SetExecutablePath(bundle + QStringLiteral("/bin/liramond"));
        return bundle + QStringLiteral("/Resources");
    }

    // Overwrites the copy's existing script in place, so the file keeps the execute permission it
    // already had, and the body runs under /bin/sh.
    static void WriteScript(const QString& resources, const QString& body) {
        QFile script(resources + QStringLiteral("/sesame.sh"));
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\n" + body.toUtf8() + '\n');
    }

    QTemporaryDir m_sandbox;
    // The built bundle's executable path, saved before any test redirected it.
    QString m_bundleExecutable;
    std::vector<std::unique_ptr<QTemporaryDir>> m_copies;
};

LIRAMOND_TEST_MAIN(TrialTest)
#include "tst_trial.moc"
