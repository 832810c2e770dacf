/*
 * Checks that the activation sheet's wording matches whether fontconfig reads the folder the fonts
 * are linked into. Fontconfig reads its configuration once per process, so main decides the role:
 * with the child-mode variable set, it runs the program once and prints three lines. For each row,
 * the parent writes a configuration from the row's dir elements and runs its own executable with
 * that configuration and the child-mode variable. It then reads the child's lines: the message,
 * the flattened explanation and the activation flag. A separate fc-list run with the same
 * configuration gives the families fontconfig actually sees, which are compared with the row's
 * expectation.
 */
#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "tests/fixture/MainWindowClicks.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>
#include <cstdio>

namespace {
// Environment variable whose presence makes main take the child path instead of running the tests.
const char* const kChildMode = "LIRAMOND_ACTIVATION_CHILD";

using TestEnvironment::LinkFolder;

// Fontconfig's configuration is read once per process: each configuration runs the program in
// a child of its own, which clicks "Activate fonts" and prints the sheet's two texts.
int RunChild(int argc, char** argv) {
    Runtime::Start(argc, argv);
    // The executable path is placed inside the test bundle before the program starts, so the
    // program's bundle lookups resolve there.
    Runtime::SetExecutablePath(TestEnvironment::BundleDir() + QStringLiteral("/bin/liramond"));
    QCoreApplication::setApplicationName(QStringLiteral("Liramond"));
    TestEnvironment::StartProgram();
    // The answer is registered before the click so that the sheet the click shows is captured and
    // closed.
    const auto sheet = TestEnvironment::AnswerNextMessage();
    TestEnvironment::ClickActivateButton();
    // Newlines in the explanation become spaces so that the parent, which splits on '\n', finds
    // the message, explanation and flag at indexes 0, 1 and 2.
    std::printf(
        "%s\n%s\n%s\n", qPrintable(sheet->message),
        qPrintable(QString(sheet->explanation).replace(QLatin1Char('\n'), QLatin1Char(' '))),
        Module1::Activated ? "activated" : "not activated");
    // Flushed so that the three lines are in the pipe before the program is finished.
    std::fflush(stdout);
    Runtime::Finish();
    return 0;
}

// A configuration like the test environment's, reading the font folders given.
QString WriteConfiguration(const QStringList& dirs) {
    // The file lives in the test home and is rewritten from scratch for each row.
    const QString path = TestEnvironment::Home() + QStringLiteral("/private-fonts.conf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QString elements;
    for (const QString& dir : dirs)
        elements += QStringLiteral("  %1\n").arg(dir);
    file.write(QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
%1  <cachedir>%2</cachedir>
</fontconfig>
)")
                   .arg(elements, TestEnvironment::Home() + QStringLiteral("/.cache/fontconfig"))
                   .toUtf8());
    return path;
}

// Runs fc-list with the given configuration and returns the program's families that it lists, in
// FontTable order, so the result compares directly with an ordered list.
QStringList FamiliesListedWith(const QString& configuration) {
    QProcess list;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), configuration);
    list.setProcessEnvironment(environment);
    list.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
    // The wait's result is not checked; whatever output arrived is parsed.
    list.waitForFinished(60000);
    QStringList listed;
    // A line can name several families separated by commas, so each name is split out and trimmed.
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n'))
        for (const QString& family : line.split(QLatin1Char(',')))
            listed << family.trimmed();
    QStringList ours;
    for (const QString& family : TestEnvironment::FontTable())
        if (listed.contains(family))
            ours << family;
    return ours;
}
} // namespace

// The confirmation says that the fonts appear in the applications only when fontconfig reads
// the folder that they are linked into; a separate fc-list with the same configuration agrees.
class ActivationFontconfigTest : public QObject {
    Q_OBJECT
private slots:
    // Every row starts not activated.
    void cleanup() {
        // FontsHome and the state file together hold what one row activated.
        QDir(TestEnvironment::FontsHome()).removeRecursively();
        QFile::remove(TestEnvironment::StateFile());
    }

    void theConfirmationFollowsWhatFontconfigReads_data() {
        QTest::addColumn<QStringList>("dirs"); // HOME and LINKS stand for the test's folders
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("usersOwn"); // a file of the user's in the way of Dorvessa
        // A dir element with the xdg prefix, resolving to the user's font folder.
        const QStringList userFolder{QStringLiteral("<dir prefix=\"xdg\">fonts</dir>")};
        const QStringList systemOnly{QStringLiteral("<dir>/usr/share/fonts</dir>")};
        QTest::newRow("the user font folder") << userFolder << true << false;
        QTest::newRow("the link folder itself") << QStringList{"<dir>LINKS</dir>"} << true << false;
        QTest::newRow("the user font folder through a link")
            << QStringList{"<dir>HOME/font-link</dir>"} << true << false;
        QTest::newRow("no user folder") << systemOnly << false << false;
        // A path that merely begins with the link folder's path must not count as reading that
        // folder.
        QTest::newRow("a folder whose name begins the same")
            << QStringList(systemOnly + QStringList{"<dir>LINKS-other</dir>"}) << false << false;
        QTest::newRow("the user font folder, a file in the way") << userFolder << true << true;
        QTest::newRow("no user folder, a file in the way") << systemOnly << false << true;
    }

    void theConfirmationFollowsWhatFontconfigReads() {
        QFETCH(QStringList, dirs);
        QFETCH(bool, read);
        QFETCH(bool, usersOwn);
        // The link folder must exist before the user's file can be placed in it.
        QVERIFY(QDir().mkpath(LinkFolder()));
        if (usersOwn) {
            // A file of the user's under Dorvessa's name takes the place where the program would
            // link that font.
            QFile own(LinkFolder() + QStringLiteral("/Dorvessa.ttf"));
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write("the user's own");
        }
        const QString fontLink = TestEnvironment::Home() + QStringLiteral("/font-link");
        // Any link left by an earlier row is removed, since QFile::link does not replace an
        // existing file.
        QFile::remove(fontLink);
        QVERIFY(QFile::link(TestEnvironment::FontsHome(), fontLink));
        // The placeholders in the row's dir elements become the real folders for this run.
        dirs.replaceInStrings(QStringLiteral("LINKS"), LinkFolder());
        dirs.replaceInStrings(QStringLiteral("HOME"), TestEnvironment::Home());
        const QString configuration = WriteConfiguration(dirs);
        QVERIFY(!configuration.isEmpty());

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildMode), QStringLiteral("1"));
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), configuration);
        child.setProcessEnvironment(environment);
        // Kept as separate channels so that anything on stderr cannot mix into the three lines
        // read from stdout.
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        const QStringList told =
            QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
        // Fewer than three lines means the child did not print everything; the joined text shows
        // what did arrive.
        QVERIFY2(told.size() >= 3, qPrintable(told.join('|')));

        // Linked either way, and the state says so, so that a click can remove them.
        QCOMPARE(told[2], QStringLiteral("activated"));
        // With a file in the way there are still twelve entries: eleven links and the user's own
        // file.
        QCOMPARE(TestEnvironment::Entries(LinkFolder()).size(), 12);
        QStringList linked = TestEnvironment::FontTable();
        // The user's file is not a font, so Dorvessa is not expected among the listed families.
        if (usersOwn)
            linked.removeOne(QStringLiteral("Dorvessa"));
        // When fontconfig does not read the folder, none of the program's families is listed.
        QCOMPARE(FamiliesListedWith(configuration), read ? linked : QStringList());
        const QString unread =
            QStringLiteral(
                "linked into the folder %1, but this system's font configuration (fontconfig) does "
                "not read that folder.")
                .arg(LinkFolder());
        if (usersOwn) {
            QCOMPARE(told[0], QStringLiteral("Some fonts could not be activated."));
            QVERIFY2(told[1].contains(QStringLiteral("Dorvessa.ttf: another file")),
                     qPrintable(told[1]));
            QCOMPARE(told[1].contains(QStringLiteral("The other fonts now appear")), read);
            // When some fonts fail, the explanation still says whether the others appear or sit in
            // an unread folder.
            QCOMPARE(told[1].contains(QStringLiteral("The other fonts were ") + unread), !read);
        } else if (read) {
            QCOMPARE(told[0], QStringLiteral("All fonts in the app have been activated."));
            QCOMPARE(told[1], QStringLiteral(
                                  "They now appear in the all standard applications Fonts menu. "));
        } else {
            QCOMPARE(told[0],
                     QStringLiteral("The fonts were linked, but applications will not list them."));
            QVERIFY2(told[1].startsWith(QStringLiteral("They were ") + unread),
                     qPrintable(told[1]));
        }
    }
};

int main(int argc, char** argv) {
    // The child re-enters here with the same executable and is told apart only by the environment.
    if (qEnvironmentVariableIsSet(kChildMode))
        return RunChild(argc, argv);
    return TestEnvironment::RunTests<ActivationFontconfigTest>(argc, argv);
}

#include "tst_activation_fontconfig.moc"
