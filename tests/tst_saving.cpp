#include "fonts/FontTable.h"
#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "fonts/WindowOrtaneExtractFonts.h"
#include "framework/FolderItem.h"
#include "framework/Runtime.h"
#include "framework/SaveDialog.h"
#include "shell/MainMenuBar.h"
#include "tests/fixture/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QStringList kFontFiles = FontTable::Files();

const QString kNotice = QStringLiteral(
    "This feature is for users who are already familiar with installing and manipulating fonts."
    "\n\nYou are going to extract all the fonts from the application, so you can drag them all "
    "into Font Book, or pass them to a typesetter or printing office.\n\nSelect the place where "
    "to extract the fonts and click \"Save\"");

QString SourceFolder() {
    return TestEnvironment::BundleDir() + QStringLiteral("/Resources/appFonts");
}

// Every file below the folder, by relative path, with a digest of its bytes.
QMap<QString, QByteArray> Contents(const QString& folder) {
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        contents.insert(QDir(folder).relativeFilePath(file.fileName()),
                        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return contents;
}

// Names in plain code-point order, as QMap keeps its keys.
using TestEnvironment::Entries;

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What the test saw while the save dialog was up.
struct Seen {
    bool saveDialog = false;
    bool timedOut = false;
    QString offeredName;
    bool noticeVisible = false;
    QWidget* noticeParent = nullptr;
    Qt::WindowModality noticeModality = Qt::NonModal;
    QString noticeValue;
    QString noticeShown;
    QStringList messages; // message boxes shown on the main window: text, then explanation
    QList<QWidget*> messageParents;
    QStringList questions; // questions the save dialog asked
};

// Answers the modal dialogs from a timer while the command waits in them: the save dialog is
// looked at, then given a folder and a name (or cancelled); a replace question gets the chosen
// answer; any other message box is recorded and dismissed.
class Answerer : public QObject {
public:
    // An empty typed name keeps the offered one; a null folder cancels the dialog.
    Answerer(QString folder, QString typed, QMessageBox::StandardButton replace = QMessageBox::No)
        : m_folder(std::move(folder))
        , m_typed(std::move(typed))
        , m_replace(replace) {
        connect(&m_poll, &QTimer::timeout, this, &Answerer::Poll);
        m_poll.start(20);
    }
    Seen seen;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box != m_lastBox) {
            m_lastBox = box;
            if (qobject_cast<QFileDialog*>(box->parentWidget())) {
                seen.questions << box->text() + QLatin1Char('\n') + box->informativeText();
                // A refusal has only its OK.
                QAbstractButton* answer = box->button(m_replace);
                Later(answer ? answer : box->buttons().value(0));
                if (m_replace != QMessageBox::Yes) // declined: the user gives up
                    QTimer::singleShot(0, m_dialog, [d = m_dialog] { d->reject(); });
            } else {
                seen.messages << box->text() + QLatin1Char('\n') + box->informativeText();
                seen.messageParents << box->parentWidget();
                Later(box->defaultButton());
            }
            return;
        }
        auto* dialog = qobject_cast<SaveDialog*>(modal);
        if (!dialog || dialog == m_dialog)
            return;
        m_dialog = dialog;
        seen.saveDialog = true;
        // A dialog that did not take the answer must not hang the test.
        QTimer::singleShot(10000, dialog, [this, dialog] {
            seen.timedOut = true;
            dialog->reject();
        });
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        seen.offeredName = name ? name->text() : QString();
        if (auto* notice = Window::FindInstance<WindowOrtaneExtractFonts>()) {
            seen.noticeVisible = notice->isVisible();
            seen.noticeParent = notice->parentWidget();
            seen.noticeModality = notice->windowModality();
            seen.noticeValue = notice->Label1().Value();
            seen.noticeShown = notice->Label1().text();
        }
        if (m_folder.isNull()) {
            QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
            return;
        }
        dialog->setDirectory(m_folder);
        if (!m_typed.isEmpty() && name) {
            name->clear();
            QTest::keyClicks(name, m_typed);
        }
        // Queued: accepting may ask a question, which this timer must be free to answer.
        QTimer::singleShot(0, dialog, [name] { QTest::keyClick(name, Qt::Key_Return); });
    }

    void Later(QAbstractButton* button) {
        QTimer::singleShot(0, button, [button] { button->click(); });
    }

    QTimer m_poll;
    QString m_folder;
    QString m_typed;
    QMessageBox::StandardButton m_replace;
    QPointer<SaveDialog> m_dialog;
    QPointer<QMessageBox> m_lastBox;
};

enum class Route { Button, Menu, Handler };

// Runs the command the way the route says and returns once it has finished.
void RunCommand(Route route) {
    Window1& window = Window1::Instance();
    switch (route) {
    case Route::Button:
        QTest::mouseClick(&window.PBExtractFontFiles(), Qt::LeftButton);
        break;
    case Route::Menu:
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        MainMenuBar::Instance().Lookup(QStringLiteral("FileSavethefontfiles"))->Action()->trigger();
        break;
    case Route::Handler:
        QVERIFY(window.FileSavethefontfiles_Action());
        break;
    }
}

// The notice is closed, and gone once deferred deletions have run.
void VerifyNoticeGone() {
    QVERIFY(!Window::FindInstance<WindowOrtaneExtractFonts>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto notices = QApplication::topLevelWidgets();
    for (QWidget* widget : notices)
        QVERIFY(!qobject_cast<WindowOrtaneExtractFonts*>(widget));
    const auto children = Window1::Instance().findChildren<WindowOrtaneExtractFonts*>();
    QVERIFY(children.isEmpty());
}

void VerifyNoticeWasShown(const Seen& seen) {
    QVERIFY(seen.saveDialog);
    QVERIFY(!seen.timedOut);
    QCOMPARE(seen.offeredName, QStringLiteral("Liramond"));
    QVERIFY(seen.noticeVisible);
    QCOMPARE(seen.noticeParent, &Window1::Instance());
    QCOMPARE(seen.noticeModality, Qt::WindowModal);
    QCOMPARE(seen.noticeShown, kNotice);
    QCOMPARE(seen.noticeValue.size(), 304);
    QCOMPARE(seen.noticeValue, QString(kNotice).replace(QLatin1Char('\n'), QLatin1Char('\r')));
}

QString TrashFolder() {
    return TestEnvironment::DataHome() + QStringLiteral("/Trash");
}

// What the Trash keeps of the item that was at that path: the trashed item's path, or empty.
// Its information file names the place it came from, as file managers read it.
QString TrashedFrom(const QString& original) {
    const QDir info(TrashFolder() + QStringLiteral("/info"));
    for (const QString& name : info.entryList({QStringLiteral("*.trashinfo")}, QDir::Files)) {
        QFile file(info.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        if (lines.value(0) != "[Trash Info]" ||
            lines.value(1) != "Path=" + QFile::encodeName(original).toPercentEncoding("/") ||
            !QDateTime::fromString(QString::fromLatin1(lines.value(2).mid(13)), Qt::ISODate)
                 .isValid())
            continue;
        return TrashFolder() + QStringLiteral("/files/") + name.chopped(10);
    }
    return {};
}

// Puts something other than a usable Trash folder in its place while it lives.
class BrokenTrash {
public:
    explicit BrokenTrash(const QString& how) {
        QDir(TrashFolder()).removeRecursively();
        if (how == QLatin1String("plain file")) {
            WriteFile(TrashFolder(), "not a folder");
        } else if (how == QLatin1String("files is a plain file")) {
            QDir().mkpath(TrashFolder() + QStringLiteral("/info"));
            WriteFile(TrashFolder() + QStringLiteral("/files"), "not a folder");
        }
    }
    ~BrokenTrash() {
        QFile::remove(TrashFolder());
        QDir(TrashFolder()).removeRecursively();
    }
};

// Limits the size of any file this process writes, so a copy fails part way through.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit then fails with EFBIG
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

// A run of the program in a child process that saves the font folder over an existing one and
// takes quit signals at one point of the save, as "<step> <occurrence> <then> <signal>...":
// after the signals, the copy goes on at once ("go") or once a line comes on its input ("wait").
const char* const kInterruptedSave = "LIRAMOND_INTERRUPTED_SAVE";
const char* const kInterruptedPlace = "LIRAMOND_INTERRUPTED_PLACE";

int RunInterruptedSave(int argc, char** argv) {
    Runtime::Start(argc, argv);
    Runtime::SetExecutablePath(TestEnvironment::BundleDir() + QStringLiteral("/bin/liramond"));
    QCoreApplication::setApplicationName(QStringLiteral("Liramond"));
    TestEnvironment::StartProgram();
    Module1::Activated = true; // activated since the start: a quit saves it

    const QStringList plan = qEnvironmentVariable(kInterruptedSave).split(QLatin1Char(' '));
    const auto step = static_cast<FolderItem::CopyStep>(plan.value(0).toInt());
    const int occurrence = plan.value(1).toInt();
    const bool waitForLine = plan.value(2) == QLatin1String("wait");
    QList<int> quitSignals;
    for (const QString& signal : plan.mid(3))
        quitSignals << signal.toInt();
    int reached = 0;
    FolderItem::SetCopyStepHook([&](FolderItem::CopyStep at) {
        if (at != step || ++reached != occurrence)
            return;
        for (int signal : quitSignals)
            ::raise(signal); // handled on this thread before raise returns
        if (waitForLine) {
            char line[16];
            [[maybe_unused]] const char* read = std::fgets(line, sizeof line, stdin);
        }
    });

    Answerer answerer(qEnvironmentVariable(kInterruptedPlace), QString(), QMessageBox::Yes);
    QTimer::singleShot(0, &answerer, [] {
        QTest::mouseClick(&Window1::Instance().PBExtractFontFiles(), Qt::LeftButton);
    });
    const int status = Runtime::Run();
    for (const QString& message : answerer.seen.messages) // none is expected
        std::printf("message: %s\n", qPrintable(message));
    Runtime::Finish();
    return status;
}

// What a save that a quit interrupted leaves in the destination and in the Trash.
enum class Outcome {
    Kept,     // the old folder in place; nothing of this save in the Trash
    Replaced, // the complete copy in place; the old folder in the Trash with its information
    Cut,      // ended at the watchdog's last bound in the middle of the step: not checked
};

} // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(FolderItem::CopyStep)
Q_DECLARE_METATYPE(Outcome)

class SavingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestEnvironment::StartProgram();
        QVERIFY(Window::FindInstance<Window1>());
        const QStringList sourceFiles = Entries(SourceFolder());
        for (const QString& font : kFontFiles)
            QVERIFY2(sourceFiles.contains(font), qPrintable(font));
    }

    void savesTheFontFolderUnderTheChosenName_data() {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("button, offered name") << Route::Button << QString() << "Liramond";
        QTest::newRow("button, typed name") << Route::Button << "Fonts for print"
                                            << "Fonts for print";
        QTest::newRow("menu command") << Route::Menu << "From the menu"
                                      << "From the menu";
        QTest::newRow("menu handler") << Route::Handler << QString() << "Liramond";
    }
    void savesTheFontFolderUnderTheChosenName() {
        QFETCH(Route, route);
        QFETCH(QString, typed);
        QFETCH(QString, expectedName);
        QTemporaryDir place(TestEnvironment::Home() + QStringLiteral("/place-XXXXXX"));
        Answerer answerer(place.path(), typed);

        RunCommand(route);

        VerifyNoticeWasShown(answerer.seen);
        QCOMPARE(answerer.seen.messages, QStringList());
        QCOMPARE(Entries(place.path()), QStringList{expectedName});
        const auto copy = Contents(place.filePath(expectedName));
        QCOMPARE(copy, Contents(SourceFolder()));
        for (const QString& font : kFontFiles)
            QVERIFY2(copy.contains(font), qPrintable(font));
        VerifyNoticeGone();
    }

    // Twice: the second command builds the notice afresh and shows it again.
    void cancelCopiesNothingAndSaysNothing() {
        QTemporaryDir place(TestEnvironment::Home() + QStringLiteral("/place-XXXXXX"));
        for (int time = 0; time < 2; ++time) {
            Answerer answerer{QString(), QString()};
            RunCommand(Route::Button);
            VerifyNoticeWasShown(answerer.seen);
            QCOMPARE(answerer.seen.messages, QStringList());
            QCOMPARE(Entries(place.path()), QStringList());
            QCOMPARE(Entries(TestEnvironment::Home()).filter(QStringLiteral("Liramond")),
                     QStringList());
            VerifyNoticeGone();
        }
    }

    // Replacing moves what was there to the Trash, with its content, once the copy is made.
    void replacesAFolderOnlyWhenTheUserAgrees_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("replace") << QMessageBox::Yes;
        QTest::newRow("keep") << QMessageBox::No;
    }
    void replacesAFolderOnlyWhenTheUserAgrees() {
        QFETCH(QMessageBox::StandardButton, answer);
        QTemporaryDir place(TestEnvironment::Home() + QStringLiteral("/place-XXXXXX"));
        const QString existing = place.filePath(QStringLiteral("Liramond"));
        QVERIFY(QDir().mkpath(existing + QStringLiteral("/kept")));
        WriteFile(existing + QStringLiteral("/kept/letter.txt"), "the user's own");
        const auto before = Contents(existing);
        Answerer answerer(place.path(), QString(), answer);

        RunCommand(Route::Button);

        QVERIFY(!answerer.seen.timedOut);
        QCOMPARE(answerer.seen.questions.size(), 1);
        QVERIFY(answerer.seen.questions.first().contains(QStringLiteral("Liramond")));
        QVERIFY2(answerer.seen.questions.first().contains(QStringLiteral("moved to the Trash")),
                 qPrintable(answerer.seen.questions.first()));
        QCOMPARE(answerer.seen.messages, QStringList());
        QCOMPARE(Entries(place.path()), QStringList{"Liramond"});
        QCOMPARE(Contents(existing),
                 answer == QMessageBox::Yes ? Contents(SourceFolder()) : before);
        const QString trashed = TrashedFrom(existing);
        if (answer == QMessageBox::Yes) {
            QVERIFY(!trashed.isEmpty());
            QCOMPARE(Contents(trashed), before);
        } else {
            QCOMPARE(trashed, QString());
        }
        VerifyNoticeGone();
    }

    // When what is there cannot go to the Trash, nothing is replaced and the main window says
    // why; no part of the new copy is left.
    void replacingWithoutATrashReplacesNothing_data() {
        QTest::addColumn<QString>("trash");
        QTest::addColumn<QString>("parent"); // where the place is made; empty: the home folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("a plain file where the Trash belongs")
            << "plain file" << QString() << "Not a directory";
        QTest::newRow("a plain file where the Trash keeps its items")
            << "files is a plain file" << QString() << "Not a directory";
        QTest::newRow("another device") << "usable"
                                        << "/dev/shm"
                                        << "another device";
    }
    void replacingWithoutATrashReplacesNothing() {
        QFETCH(QString, trash);
        QFETCH(QString, parent);
        QFETCH(QString, reason);
        if (!parent.isEmpty() &&
            (!QFileInfo(parent).isDir() ||
             QStorageInfo(parent).device() == QStorageInfo(TestEnvironment::Home()).device()))
            QSKIP("no other device to save on");
        BrokenTrash broken(trash);
        QTemporaryDir place((parent.isEmpty() ? TestEnvironment::Home() : parent) +
                            QStringLiteral("/place-XXXXXX"));
        QVERIFY(place.isValid());
        const QString existing = place.filePath(QStringLiteral("Liramond"));
        QVERIFY(QDir().mkpath(existing));
        WriteFile(existing + QStringLiteral("/letter.txt"), "the user's own");
        const auto before = Contents(existing);
        Answerer answerer(place.path(), QString(), QMessageBox::Yes);

        RunCommand(Route::Button);

        QVERIFY(!answerer.seen.timedOut);
        QCOMPARE(answerer.seen.questions.size(), 1);
        QCOMPARE(answerer.seen.messages.size(), 1);
        const QString message = answerer.seen.messages.first();
        QVERIFY2(message.contains(existing + QStringLiteral(" was not replaced, as it could not "
                                                            "be moved to the Trash")) &&
                     message.contains(reason),
                 qPrintable(message));
        QCOMPARE(answerer.seen.messageParents, QList<QWidget*>{&Window1::Instance()});
        QCOMPARE(Entries(place.path()), QStringList{"Liramond"});
        QCOMPARE(Contents(existing), before);
        VerifyNoticeGone();
    }

    // Any name the file system takes works, new or replacing: the hidden partial copy beside it
    // has a short name of its own, and the Trash shortens what it keeps where it must.
    void longNames_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("replacing");
        for (const int length : {240, 255})
            for (const bool replacing : {false, true})
                QTest::addRow("%d characters, %s", length, replacing ? "replacing" : "new")
                    << length << replacing;
    }
    void longNames() {
        QFETCH(int, length);
        QFETCH(bool, replacing);
        QTemporaryDir place(TestEnvironment::Home() + QStringLiteral("/place-XXXXXX"));
        const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral("font");
        const QString destination = place.filePath(name);
        if (replacing) {
            QVERIFY(QDir().mkpath(destination));
            WriteFile(destination + QStringLiteral("/old.txt"), "old");
        }
        FolderItem source(SourceFolder());
        source.CopyFileTo(FolderItem(destination));
        QCOMPARE(source.LastErrorMessage(), QString());
        QCOMPARE(source.LastErrorCode(), 0);
        QCOMPARE(Entries(place.path()), QStringList{name});
        QCOMPARE(Contents(destination), Contents(SourceFolder()));
        if (replacing)
            QCOMPARE(Contents(TrashedFrom(destination)).keys(), QStringList{"old.txt"});
    }

    // The home folder, a folder that holds it and the root folder are never replaced; a link
    // to the home folder is only a link.
    void theHomeFolderIsNeverReplaced_data() {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("refused");
        const QString home = TestEnvironment::Home();
        QTest::newRow("the home folder") << home << true;
        QTest::newRow("the folder that holds it") << QFileInfo(home).absolutePath() << true;
        QTest::newRow("the home folder, written with ..")
            << home + QStringLiteral("/.local/..") << true;
        QTest::newRow("the root folder") << "/" << true;
        QTest::newRow("a link to the home folder") << home + QStringLiteral("/to-home") << false;
    }
    void theHomeFolderIsNeverReplaced() {
        QFETCH(QString, destination);
        QFETCH(bool, refused);
        const QString home = TestEnvironment::Home();
        QFile::link(home, home + QStringLiteral("/to-home"));
        // The copy that replaced the link goes, the link comes back for the next row.
        const auto removeCopy = qScopeGuard([link = home + QStringLiteral("/to-home")] {
            if (!QFileInfo(link).isSymLink())
                QDir(link).removeRecursively();
        });
        const QStringList before = Entries(home);
        QTemporaryDir work;
        QVERIFY(QDir().mkpath(work.filePath(QStringLiteral("source"))));
        WriteFile(work.filePath(QStringLiteral("source/a.ttf")), "font");
        FolderItem source(work.filePath(QStringLiteral("source")));

        source.CopyFileTo(FolderItem(destination));

        if (refused) {
            QVERIFY(source.LastErrorCode() != 0);
            QCOMPARE(Entries(home), before);
        } else {
            QCOMPARE(source.LastErrorCode(), 0);
            QCOMPARE(Entries(destination), QStringList{"a.ttf"});
            QVERIFY(QFileInfo(TrashedFrom(destination)).isSymLink());
            QVERIFY(!Entries(home).isEmpty());
        }
    }

    // Typed in the save dialog, the home folder's own name is refused before any question.
    void theDialogRefusesTheHomeFolder() {
        const QString home = TestEnvironment::Home();
        const QStringList before = Entries(home);
        Answerer answerer(QFileInfo(home).absolutePath(), QFileInfo(home).fileName());

        RunCommand(Route::Button);

        QVERIFY(!answerer.seen.timedOut);
        QCOMPARE(answerer.seen.questions.size(), 1);
        QVERIFY2(answerer.seen.questions.first().contains(QStringLiteral("cannot be replaced")),
                 qPrintable(answerer.seen.questions.first()));
        QCOMPARE(answerer.seen.messages, QStringList());
        QCOMPARE(Entries(home), before);
        VerifyNoticeGone();
    }

    // A path that leads through a regular file cannot be written, even by root.
    void unwritablePlaceIsReported() {
        QTemporaryDir place(TestEnvironment::Home() + QStringLiteral("/place-XXXXXX"));
        WriteFile(place.filePath(QStringLiteral("plain")), "not a folder");
        const QString destination = place.filePath(QStringLiteral("plain/Liramond"));
        Answerer answerer(place.path(), destination);

        RunCommand(Route::Button);

        VerifyNoticeWasShown(answerer.seen);
        QCOMPARE(answerer.seen.messages.size(), 1);
        QVERIFY2(answerer.seen.messages.first().contains(destination),
                 qPrintable(answerer.seen.messages.first()));
        QVERIFY2(answerer.seen.messages.first().contains(QStringLiteral("Not a directory")),
                 qPrintable(answerer.seen.messages.first()));
        QCOMPARE(answerer.seen.messageParents, QList<QWidget*>{&Window1::Instance()});
        QCOMPARE(Entries(place.path()), QStringList{"plain"});
        VerifyNoticeGone();
    }

    void destinationInsideTheSourceIsRefused() {
        const auto before = Contents(SourceFolder());
        const QString destination = SourceFolder() + QStringLiteral("/Liramond");
        Answerer answerer(SourceFolder(), QStringLiteral("Liramond"));

        RunCommand(Route::Button);

        QVERIFY(!answerer.seen.timedOut);
        QCOMPARE(answerer.seen.messages.size(), 1);
        QVERIFY2(answerer.seen.messages.first().contains(destination),
                 qPrintable(answerer.seen.messages.first()));
        QCOMPARE(Contents(SourceFolder()), before);
        QCOMPARE(Entries(SourceFolder()), QStringList(before.keys()));
        VerifyNoticeGone();
    }

    // A typed path to a folder opens it; the name typed next is chosen there.
    void typedPathToAFolderOpensIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened"); // relative to the place
        QTest::newRow("absolute path") << "%1/sub"
                                       << "sub";
        QTest::newRow("relative with a slash") << "sub/"
                                               << "sub";
        QTest::newRow("parent") << ".."
                                << ".";
        QTest::newRow("home") << "~"
                              << "HOME";
    }
    void typedPathToAFolderOpensIt() {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        QTemporaryDir place(TestEnvironment::Home() + QStringLiteral("/place-XXXXXX"));
        QVERIFY(QDir().mkpath(place.filePath(QStringLiteral("sub/deeper"))));
        const QString expected = opened == QLatin1String("HOME")
                                     ? QDir::homePath()
                                     : QDir::cleanPath(place.filePath(opened));
        SaveDialog dialog(QStringLiteral("Liramond"));
        dialog.setDirectory(typed == QLatin1String("..") ? place.filePath(QStringLiteral("sub"))
                                                         : place.path());
        dialog.show();
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);

        name->clear();
        QTest::keyClicks(name, typed.arg(place.path()));
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.directory().absolutePath(), expected);

        QTest::keyClicks(name, QStringLiteral("Liramond"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.ChosenPath(), expected + QStringLiteral("/Liramond"));
    }

    // A copy that fails part way leaves neither half a copy nor a damaged destination.
    void failedCopyLeavesNothingPartial_data() {
        QTest::addColumn<bool>("destinationExists");
        QTest::newRow("new destination") << false;
        QTest::newRow("replacing a folder") << true;
    }
    void failedCopyLeavesNothingPartial() {
        QFETCH(bool, destinationExists);
        QTemporaryDir work;
        const QString source = work.filePath(QStringLiteral("source"));
        QVERIFY(QDir().mkpath(source + QStringLiteral("/sub")));
        WriteFile(source + QStringLiteral("/a.txt"), QByteArray(100, 'a'));
        WriteFile(source + QStringLiteral("/sub/b.ttf"), QByteArray(100, 'b'));
        WriteFile(source + QStringLiteral("/z.ttf"), QByteArray(64 * 1024, 'z'));
        const QString place = work.filePath(QStringLiteral("place"));
        const QString destination = place + QStringLiteral("/Liramond");
        QVERIFY(QDir().mkpath(place));
        if (destinationExists) {
            QVERIFY(QDir().mkpath(destination));
            WriteFile(destination + QStringLiteral("/old.txt"), "old");
        }
        const auto before = Contents(destination);

        FolderItem item(source);
        {
            FileSizeLimit limit(1000);
            item.CopyFileTo(FolderItem(destination));
        }

        QCOMPARE(item.LastErrorCode(), EFBIG);
        QVERIFY2(item.LastErrorMessage().contains(QStringLiteral("z.ttf")),
                 qPrintable(item.LastErrorMessage()));
        QCOMPARE(Entries(place), destinationExists ? QStringList{"Liramond"} : QStringList());
        QCOMPARE(Contents(destination), before);

        // Without the limit the same copy succeeds, and a failure is not remembered.
        item.CopyFileTo(FolderItem(destination));
        QCOMPARE(item.LastErrorCode(), 0);
        QCOMPARE(Contents(destination), Contents(source));
        QCOMPARE(Entries(place), QStringList{"Liramond"});
    }

    // What happens to the destination while the copy is made: an item that appears there goes
    // to the Trash, never overwritten; a Trash that cannot take the information file (a full
    // disk) replaces nothing, says the true cause, and leaves no information file behind.
    void theDestinationChangingMidwayIsNeverOverwritten_data() {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("an empty folder appears at the destination") << false;
        QTest::newRow("the disk fills as the Trash's information is written") << true;
    }
    void theDestinationChangingMidwayIsNeverOverwritten() {
        QFETCH(bool, fullDisk);
        QDir(TrashFolder()).removeRecursively();
        QTemporaryDir place(TestEnvironment::Home() + QStringLiteral("/place-XXXXXX"));
        const QString destination = place.filePath(QStringLiteral("Liramond"));
        std::optional<FileSizeLimit> limit;
        if (fullDisk)
            QVERIFY(QDir().mkpath(destination + QStringLiteral("/kept")));
        const auto before = Contents(destination);
        int copied = 0;
        FolderItem::SetCopyStepHook([&](FolderItem::CopyStep step) {
            if (step == FolderItem::CopyStep::FileCopied && ++copied == 1 && !fullDisk)
                QDir().mkdir(destination);
            if (step == FolderItem::CopyStep::TrashInfoMade && fullDisk)
                limit.emplace(0);
        });
        const auto noHook = qScopeGuard([] { FolderItem::SetCopyStepHook({}); });
        FolderItem source(SourceFolder());

        source.CopyFileTo(FolderItem(destination));
        limit.reset();

        QCOMPARE(Entries(place.path()), QStringList{"Liramond"});
        if (fullDisk) {
            QCOMPARE(source.LastErrorCode(), EFBIG);
            QVERIFY2(source.LastErrorMessage().contains(QStringLiteral("File too large")),
                     qPrintable(source.LastErrorMessage()));
            QCOMPARE(Contents(destination), before);
            QCOMPARE(Entries(TrashFolder() + QStringLiteral("/info")), QStringList());
            QCOMPARE(Entries(TrashFolder() + QStringLiteral("/files")), QStringList());
        } else {
            QCOMPARE(source.LastErrorMessage(), QString());
            QCOMPARE(Contents(destination), Contents(SourceFolder()));
            QVERIFY(QFileInfo(TrashedFrom(destination)).isDir());
        }
    }

    // A quit signal at any point of a save over a folder: the destination holds the old folder
    // or the complete copy, the Trash the old folder with its information or nothing of this
    // save, and no hidden copy remains. One signal stops the copy (or lets the step that puts it
    // in place finish), and the program quits as usual, saving its state and saying nothing of
    // the stopped copy. A second signal, or the watchdog, ends it as soon as that step is done.
    void aQuitDuringASaveLeavesNothingHalfDone_data() {
        using Step = FolderItem::CopyStep;
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<QString>("then"); // what the hook does after the signals
        QTest::addColumn<int>("status");
        QTest::addColumn<Outcome>("outcome");
        const QList<int> term{SIGTERM};
        QTest::newRow("between files")
            << Step::FileCopied << 3 << term << "go" << 0 << Outcome::Kept;
        QTest::newRow("between files, second signal")
            << Step::FileCopied << 3 << QList<int>{SIGTERM, SIGINT} << "go" << 128 + SIGINT
            << Outcome::Kept;
        QTest::newRow("inside a file")
            << Step::BlockCopied << 1 << QList<int>{SIGHUP} << "go" << 0 << Outcome::Kept;
        QTest::newRow("inside a file, second signal")
            << Step::BlockCopied << 1 << QList<int>{SIGTERM, SIGTERM} << "go" << 128 + SIGTERM
            << Outcome::Kept;
        QTest::newRow("writing the Trash's information")
            << Step::TrashInfoMade << 1 << term << "go" << 0 << Outcome::Replaced;
        QTest::newRow("writing the Trash's information, second signal")
            << Step::TrashInfoMade << 1 << QList<int>{SIGTERM, SIGTERM} << "go" << 128 + SIGTERM
            << Outcome::Replaced;
        QTest::newRow("final rename")
            << Step::MovedToTrash << 1 << term << "go" << 0 << Outcome::Replaced;
        QTest::newRow("final rename, second signal")
            << Step::MovedToTrash << 1 << QList<int>{SIGTERM, SIGHUP} << "go" << 128 + SIGHUP
            << Outcome::Replaced;
        QTest::newRow("final rename outlasting the grace")
            << Step::MovedToTrash << 1 << term << "wait for the watchdog" << 128 + SIGTERM
            << Outcome::Replaced;
        QTest::newRow("final rename that never ends")
            << Step::MovedToTrash << 1 << term << "wait for ever" << 128 + SIGTERM << Outcome::Cut;
    }
    void aQuitDuringASaveLeavesNothingHalfDone() {
        QFETCH(FolderItem::CopyStep, step);
        QFETCH(int, occurrence);
        QFETCH(QList<int>, sent);
        QFETCH(QString, then);
        QFETCH(int, status);
        QFETCH(Outcome, outcome);
        QDir(TrashFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(TestEnvironment::StateFolder()));
        WriteFile(TestEnvironment::StateFile(), "False\n");
        QTemporaryDir place(TestEnvironment::Home() + QStringLiteral("/place-XXXXXX"));
        const QString existing = place.filePath(QStringLiteral("Liramond"));
        QVERIFY(QDir().mkpath(existing + QStringLiteral("/kept")));
        WriteFile(existing + QStringLiteral("/kept/letter.txt"), "the user's own");
        const auto before = Contents(existing);
        QTemporaryDir runtime; // the child is a copy of the program of its own
        QStringList plan{QString::number(int(step)), QString::number(occurrence),
                         then == QLatin1String("go") ? QStringLiteral("go")
                                                     : QStringLiteral("wait")};
        for (int signal : sent)
            plan << QString::number(signal);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kInterruptedSave, plan.join(QLatin1Char(' ')));
        environment.insert(kInterruptedPlace, place.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess child;
        child.setProcessEnvironment(environment);
        QByteArray errors;
        connect(&child, &QProcess::readyReadStandardError, &child,
                [&] { errors += child.readAllStandardError(); });

        child.start(QCoreApplication::applicationFilePath(), {});
        if (then == QLatin1String("wait for the watchdog")) {
            QTRY_VERIFY_WITH_TIMEOUT(errors.contains("ending once the work under way is done"),
                                     20000);
            child.write("go on\n");
        }
        QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 20000);

        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == status, errors.constData());
        if (status == 0) {
            QCOMPARE(child.readAllStandardOutput(), QByteArray());
            QCOMPARE(TestEnvironment::ReadFile(TestEnvironment::StateFile()), QByteArray("True\n"));
        }
        if (outcome == Outcome::Cut) {
            QVERIFY2(errors.contains("The work under way did not finish in time"),
                     errors.constData());
            return;
        }
        QCOMPARE(Entries(place.path()), QStringList{"Liramond"});
        const QStringList trashed = Entries(TrashFolder() + QStringLiteral("/files"));
        const QStringList information = Entries(TrashFolder() + QStringLiteral("/info"));
        if (outcome == Outcome::Kept) {
            QCOMPARE(Contents(existing), before);
            QCOMPARE(trashed, QStringList());
            QCOMPARE(information, QStringList());
        } else {
            QCOMPARE(Contents(existing), Contents(SourceFolder()));
            QCOMPARE(trashed, QStringList{"Liramond"});
            QCOMPARE(information, QStringList{"Liramond.trashinfo"});
            QCOMPARE(Contents(TrashedFrom(existing)), before);
        }
    }

    void copyIsRefusedWhereItWouldDestroyTheSource_data() {
        QTest::addColumn<QString>("destination");
        QTest::newRow("the source itself") << "source";
        QTest::newRow("inside the source") << "source/sub/copy";
        QTest::newRow("through a link into the source") << "link/copy";
        QTest::newRow("a folder holding the source") << ".";
    }
    void copyIsRefusedWhereItWouldDestroyTheSource() {
        QFETCH(QString, destination);
        QTemporaryDir work;
        const QString source = work.filePath(QStringLiteral("source"));
        QVERIFY(QDir().mkpath(source + QStringLiteral("/sub")));
        WriteFile(source + QStringLiteral("/a.ttf"), "font");
        QVERIFY(
            QFile::link(source + QStringLiteral("/sub"), work.filePath(QStringLiteral("link"))));
        const QStringList before = Entries(work.path());

        FolderItem item(source);
        item.CopyFileTo(FolderItem(work.filePath(destination)));

        QCOMPARE(item.LastErrorCode(), EINVAL);
        QCOMPARE(Entries(work.path()), before);
        QCOMPARE(Entries(source), (QStringList{"a.ttf", "sub"}));
        QCOMPARE(Entries(source + QStringLiteral("/sub")), QStringList());
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kInterruptedSave))
        return RunInterruptedSave(argc, argv);
    return TestEnvironment::RunTests<SavingTest>(argc, argv);
}
#include "tst_saving.moc"
