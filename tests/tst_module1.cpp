/*
 * Tests how Module1 keeps its activation state in a file and how it registers fonts as links. The
 * state rows check that reading finds "True" in any file content, that writing replaces the whole
 * file, and what happens when a write fails or the state folder cannot be made. The font rows
 * check the link left in LinkFolder, the log line written on failure and that no quit is started.
 * Before each test, init clears the captured log and the state folder; after each test, cleanup
 * removes the upper-case folder and the links. FileSizeLimit makes a write fail for the length of
 * one scope.
 */
#include "fonts/Module1.h"
#include "fonts/TPSF.h"
#include "fonts/Window1.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/Runtime.h"
#include "framework/SystemLog.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
using TestEnvironment::LinkFolder;
using TestEnvironment::ReadFile;
using TestEnvironment::StateFile;
using TestEnvironment::StateFolder;

using TestEnvironment::BundleFont;

// Makes the parent folders, then writes all of content. A failing QVERIFY or QCOMPARE here records
// the failure but returns only from this helper, so the calling test goes on.
void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}
using TestEnvironment::Entries;

// Writes over a file-size limit fail as on a full disk; root is not exempt.
class FileSizeLimit {
public:
    // Saves the old limit and the old SIGXFSZ handler first so the destructor can put both back.
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process. Only rlim_cur is lowered and the hard limit is kept, so restoring the old limit is
    // allowed.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Lifting the limit and restoring the handler here ends the simulated full disk at the end of
    // the scope.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
} // namespace

class Module1Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::StartProgram(); }

    // Runs before every test. The state folder path may hold a plain file left by
    // aFolderThatCannotBeMadeFailsOnlyTheWrite, or a real folder, so both removals are needed for
    // each test to start with no state.
    void init() {
        m_log.Clear();
        QFile::remove(StateFolder()); // a plain file left by a test
        QDir(StateFolder()).removeRecursively();
    }

    // Another program's folder, and our links.
    void cleanup() {
        // The upper-case folder is the one namesInTheUsersFoldersAreExact writes into the user's
        // data home.
        QDir(TestEnvironment::DataHome() + QLatin1Char('/') + TPSF::BundleIdentifier().toUpper())
            .removeRecursively();
        QDir(LinkFolder()).removeRecursively();
    }

    void readingTheStateFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("activated");

        // 3 << 20 is 3,145,728 bytes, many 64 KiB pieces. The seam rows below use 65,535, 65,534
        // or 65,533 'x' bytes, so "True" starts 1 to 3 bytes before the 65,536 boundary and is
        // split across two pieces.
        const QByteArray large(3 << 20, 'x');
        QTest::newRow("no file") << "none" << QByteArray() << false;
        QTest::newRow("empty") << "file" << QByteArray() << false;
        QTest::newRow("False") << "file" << QByteArray("False\n") << false;
        QTest::newRow("True") << "file" << QByteArray("True\n") << true;
        // Together with the lower-case row, this shows that reading looks for the exact,
        // case-sensitive bytes "True" anywhere in the file.
        QTest::newRow("True inside a longer text") << "file" << QByteArray("xTruex") << true;
        QTest::newRow("only the program's spelling") << "file" << QByteArray("true\n") << false;
        // The explicit length keeps the zero bytes. Without it, the array would end at the first
        // zero byte.
        QTest::newRow("binary") << "file" << QByteArray("\x00\xff\x80\xd2\n\x01", 6) << false;
        QTest::newRow("binary around True") << "file" << QByteArray("\x00\xffTrue\x80", 7) << true;
        QTest::newRow("very large") << "file" << large << false;
        QTest::newRow("very large, True first") << "file" << QByteArray("True\n") + large << true;
        QTest::newRow("very large, True last") << "file" << large + QByteArray("True\n") << true;
        // The file is read in pieces of 64 KiB: a "True" across the seam is still found.
        for (int before : {1, 2, 3})
            QTest::addRow("True across a seam, %d before it", before)
                << "file" << QByteArray((64 << 10) - before, 'x') + QByteArray("True") << true;
        // Each kind below opens, or fails to open, in its own way, and in every case reading must
        // give false rather than fail.
        QTest::newRow("a folder") << "folder" << QByteArray() << false;
        QTest::newRow("a pipe") << "pipe" << QByteArray() << false;
        QTest::newRow("unreadable") << "read error" << QByteArray() << false;
        QTest::newRow("dangling link") << "dangling" << QByteArray() << false;
    }

    // Sets up the state path as the row's kind says, then reads it. In every row, including
    // "none", the state folder must exist after the read, so reading makes the folder; it never
    // makes the state file.
    void readingTheStateFile() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(bool, activated);

        // Every kind except "none" needs the state folder to exist before something is put at the
        // state file's path.
        if (kind != QLatin1String("none"))
            QVERIFY(QDir().mkpath(StateFolder()));
        if (kind == QLatin1String("file"))
            WriteFile(StateFile(), content);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(StateFile()));
        if (kind == QLatin1String("pipe"))
            QCOMPARE(mkfifo(QFile::encodeName(StateFile()).constData(), 0600), 0);
        if (kind == QLatin1String("read error")) // opens, then every read fails
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), StateFile()));
        // The link points to a "gone" entry in the state folder, which is never created.
        if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(StateFolder() + QStringLiteral("/gone"), StateFile()));

        QCOMPARE(Module1::isActivated(), activated);
        QVERIFY(QFileInfo(StateFolder()).isDir());
        if (kind == QLatin1String("none"))
            QVERIFY(!QFileInfo::exists(StateFile()));
    }

    // Reads back the exact bytes after each write. The folder must then hold only activated.txt,
    // so a write leaves no side file behind.
    void writingReplacesTheWholeFile() {
        Module1::isActivated(true);
        QCOMPARE(ReadFile(StateFile()), QByteArray("True\n"));
        QVERIFY(Module1::isActivated());
        Module1::isActivated(false);
        QCOMPARE(ReadFile(StateFile()), QByteArray("False\n"));
        QVERIFY(!Module1::isActivated());
        QCOMPARE(Entries(StateFolder()), QStringList{QStringLiteral("activated.txt")});
    }

    // With a 3-byte limit, "False\n" (6 bytes) cannot be written. The old "True\n" must survive
    // whole and no other file may remain, so the failed write must not have cut the old file
    // short.
    void aFailedWriteKeepsTheOldFile() {
        Module1::isActivated(true);
        {
            // The braces lift the limit before ReadFile and Entries run.
            const FileSizeLimit limit(3);
            QVERIFY_THROWS_EXCEPTION(IOException, Module1::isActivated(false));
        }
        QCOMPARE(ReadFile(StateFile()), QByteArray("True\n"));
        QCOMPARE(Entries(StateFolder()), QStringList{QStringLiteral("activated.txt")});
    }

    // Reading gives False; writing tells why it failed.
    void aFolderThatCannotBeMadeFailsOnlyTheWrite() {
        // A plain file at the state folder's path stops the folder from being made. Reading still
        // gives false, while writing must throw.
        WriteFile(StateFolder(), "in the way");
        QVERIFY(!Module1::isActivated());
        try {
            Module1::isActivated(true);
            QFAIL("no IOException");
        } catch (const IOException& e) {
            // The exception's message has to name the folder it could not make.
            QVERIFY(QString::fromStdString(e.what()).contains(StateFolder()));
        }
        QCOMPARE(ReadFile(StateFolder()), QByteArray("in the way"));
    }

    // Another program's folder or file whose name differs only in case is not ours: it is
    // neither read nor written.
    void namesInTheUsersFoldersAreExact_data() {
        QTest::addColumn<QString>("folder");
        // In the first row both the folder and the file differ from ours only in case. The second
        // row keeps the bundle identifier as it is, so only the upper-case file name differs.
        QTest::newRow("folder and file") << TPSF::BundleIdentifier().toUpper();
        QTest::newRow("file") << TPSF::BundleIdentifier();
    }

    void namesInTheUsersFoldersAreExact() {
        QFETCH(QString, folder);
        const QString theirs = TestEnvironment::DataHome() + QLatin1Char('/') + folder +
                               QStringLiteral("/ACTIVATED.TXT");
        WriteFile(theirs, "True, says another program\n");

        // The other program's "True" must not count, and our write must not touch that file.
        QVERIFY(!Module1::isActivated());
        Module1::isActivated(true);
        QVERIFY(Module1::isActivated());

        QCOMPARE(ReadFile(theirs), QByteArray("True, says another program\n"));
        QCOMPARE(ReadFile(StateFile()), QByteArray("True\n"));
    }

    void registeringOneFont_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("registered");

        // The name has a blank, an apostrophe and double quotes. It is a copy of the bundled
        // Brisvane font.
        const QString odd =
            TestEnvironment::Home() + QStringLiteral("/My Fonts/it's \"Brisvane\".ttf");
        QDir().mkpath(QFileInfo(odd).path());
        QFile::copy(BundleFont(QStringLiteral("Brisvane")), odd);
        // Has a .ttf extension but is text, so registering it must fail.
        const QString text = TestEnvironment::Home() + QStringLiteral("/Notes.ttf");
        WriteFile(text, "not a font\n");
        // An empty path counts as registered and must make no link folder.
        QTest::newRow("empty path") << QString() << true;
        QTest::newRow("a font") << BundleFont(QStringLiteral("Fennoch")) << true;
        QTest::newRow("a name the shell must quote") << odd << true;
        QTest::newRow("not a font") << text << false;
    }

    void registeringOneFont() {
        QFETCH(QString, file);
        QFETCH(bool, registered);
        // The routines take the ShellPath form, while the link's target is compared with the plain
        // file path. An empty file stays an empty path.
        const QString path = file.isEmpty() ? QString() : FolderItem(file).ShellPath();
        const QString link = LinkFolder() + QLatin1Char('/') + QFileInfo(file).fileName();

        // A failure adds exactly one log line, "Problem activating " followed by the path as
        // passed. A success logs nothing.
        QCOMPARE(Module1::RegisterFontForURL(path), registered);
        QCOMPARE(m_log.Entries(), registered
                                      ? QStringList()
                                      : QStringList{QStringLiteral("Problem activating ") + path});
        if (file.isEmpty()) {
            QVERIFY(!QFileInfo::exists(LinkFolder()));
            return;
        }
        // An empty target means no link was made for a font that could not be registered.
        QCOMPARE(QFileInfo(link).symLinkTarget(), registered ? file : QString());

        // The log count stays as registering left it, so unregistering adds no entry in either
        // case. Afterwards no link may remain.
        Module1::UnRegisterFontForURL(path);
        QCOMPARE(m_log.Entries().size(), registered ? 0 : 1);
        QVERIFY(!QFileInfo(link).isSymLink());
        QVERIFY(!Runtime::IsQuitting());
    }

    void unregisteringNothingDoesNothing() {
        Module1::UnRegisterFontForURL(QString());
        QCOMPARE(m_log.Entries(), QStringList());
        QVERIFY(!Runtime::IsQuitting());
    }

    // The command tells the user and quits; the routine only logs and says why.
    void aFailedDeactivationLogsAndSaysWhy() {
        const QString font = BundleFont(QStringLiteral("Galvire"));
        // A plain file, not a link, sits where the font's link would go.
        WriteFile(LinkFolder() + QStringLiteral("/Galvire.ttf"), "the user's own");

        QString reason;
        // The routine returns false and fills reason. Unlike the command, it must neither quit nor
        // show anything.
        QVERIFY(!Module1::UnRegisterFontForURL(FolderItem(font).ShellPath(), &reason));

        QCOMPARE(reason, QStringLiteral("another file of that name is in the font folder"));
        QCOMPARE(m_log.Entries(),
                 QStringList{QStringLiteral("Problem with font ") + FolderItem(font).ShellPath()});
        QVERIFY(!Runtime::IsQuitting());
        // The user's file under the link's name is left untouched.
        QCOMPARE(ReadFile(LinkFolder() + QStringLiteral("/Galvire.ttf")),
                 QByteArray("the user's own"));
    }

private:
    // Captures system log lines for the assertions; init clears it before every test.
    TestEnvironment::CapturedLog m_log;
};

LIRAMOND_TEST_MAIN(Module1Test)
#include "tst_module1.moc"
