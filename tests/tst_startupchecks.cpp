#include "framework/ExactPath.h"
#include "framework/MainBundle.h"
#include "framework/Runtime.h"
#include "framework/SpecialFolder.h"
#include "shell/Startup.h"
#include "tests/fixture/TestEnvironment.h"

#include <QMessageBox>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

namespace {
// Sets an environment variable (bytes, or unset for a null array) for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

QString PasswdHome() {
    const passwd* user = ::getpwuid(::getuid());
    return user ? QString::fromLocal8Bit(user->pw_dir) : QString();
}

const QByteArray kLatin1Name = "caf\xe9";
} // namespace

// What the program refuses at start-up, before it writes or runs anything, and the folders it
// takes from the environment.
class StartupChecksTest : public QObject {
    Q_OBJECT
private slots:
    // Names QString cannot carry are removed by bytes.
    void cleanupTestCase() { QProcess::execute("rm", {"-rf", "--", m_sandbox.path()}); }

    void identifiers_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("plain");
        QTest::newRow("the bundle's") << "example.tessilon.liramond" << true;
        QTest::newRow("digits and dashes") << "org.example-2.app9" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one label") << "liramond" << false;
        QTest::newRow("parent folders") << "../../home" << false;
        QTest::newRow("dot dot inside") << "org..example" << false;
        QTest::newRow("leading dot") << ".org.example" << false;
        QTest::newRow("trailing dot") << "org.example." << false;
        QTest::newRow("slash") << "org.example/app" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("leading dash") << "-rf.example" << false;
        QTest::newRow("substitution") << "org.$(touch x).app" << false;
        QTest::newRow("quote") << "org.ex'ample" << false;
        QTest::newRow("blank") << "org.example app" << false;
        QTest::newRow("trailing newline") << "org.example\n" << false;
        QTest::newRow("newline inside") << "org.exa\nmple" << false;
        QTest::newRow("trailing dash") << "org.example-" << false;
        QTest::newRow("one letter labels") << "a.b" << true;
        QTest::newRow("not ASCII") << "org.café.app" << false;
        QTest::newRow("too long") << QString(250, 'a') + ".b" << false;
    }

    void identifiers() {
        QFETCH(QString, identifier);
        QFETCH(bool, plain);
        QCOMPARE(MainBundle::IsPlainIdentifier(identifier), plain);
    }

    // A hostile or missing bundle.ini: a clear message, status 1, no window, nothing written.
    void aBundleThatCannotBeUsedIsRefused_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << "is missing";
        QTest::newRow("empty") << QByteArray("") << "names no identifier";
        QTest::newRow("no identifier")
            << QByteArray("[Bundle]\nApplicationFonts=appFonts\n") << "names no identifier";
        QTest::newRow("empty identifier")
            << QByteArray("[Bundle]\nIdentifier=\n") << "names no identifier";
        QTest::newRow("parent folders")
            << QByteArray("[Bundle]\nIdentifier=../../home\n") << "“../../home”";
        QTest::newRow("substitution")
            << QByteArray("[Bundle]\nIdentifier=\"$(touch PWNED)\"\n") << "“$(touch PWNED)”";
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[Bundle\n\x01=", 11)
                                << "names no identifier";
    }

    void aBundleThatCannotBeUsedIsRefused() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, reason);
        const QString bundle = m_sandbox.filePath(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(bundle + "/bin"));
        QVERIFY(QDir().mkpath(bundle + "/Resources"));
        if (!ini.isNull()) {
            QFile file(bundle + "/Resources/bundle.ini");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        Runtime::SetExecutablePath(bundle + "/bin/liramond");
        QString shown;
        ExpectRefusal(shown);
        Runtime::SetExecutablePath(TestEnvironment::BundleDir() + "/bin/liramond");
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        QVERIFY(FindPlanted().isEmpty());
    }

    // The executable's own path comes from the system, links resolved: never from argv[0] or
    // the working folder.
    void theExecutableIsTheSystemsRecord() {
        QCOMPARE(QFile::encodeName(
                     QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath()),
                 Runtime::SystemExecutablePath());
    }

    void environmentFolders_data() {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("expected"); // relative to the sandbox; empty for none
        QTest::newRow("absolute") << QByteArray("/SB/data") << QByteArray("/SB/home") << "/SB/data";
        QTest::newRow("trailing slash")
            << QByteArray("/SB/data/") << QByteArray("/SB/home") << "/SB/data";
        QTest::newRow("unset") << QByteArray() << QByteArray("/SB/home") << "/SB/home/.local/share";
        QTest::newRow("empty") << QByteArray("") << QByteArray("/SB/home")
                               << "/SB/home/.local/share";
        QTest::newRow("relative") << QByteArray("relative-data") << QByteArray("/SB/home")
                                  << "/SB/home/.local/share";
        QTest::newRow("dot") << QByteArray(".") << QByteArray("/SB/home")
                             << "/SB/home/.local/share";
        QTest::newRow("quotes and substitution")
            << QByteArray("/SB/a'b\"$(touch PWNED)") << QByteArray("/SB/home")
            << "/SB/a'b\"$(touch PWNED)";
        QTest::newRow("newline and dash")
            << QByteArray("/SB/-n\nx") << QByteArray("/SB/home") << "/SB/-n\nx";
        QTest::newRow("data not UTF-8") << "/SB/" + kLatin1Name << QByteArray("/SB/home") << "";
        QTest::newRow("home not UTF-8") << QByteArray() << "/SB/" + kLatin1Name << "";
        QTest::newRow("home unset") << QByteArray() << QByteArray() << "";
        QTest::newRow("home relative") << QByteArray("relative-data") << QByteArray("home") << "";
        QTest::newRow("home unset, data absolute")
            << QByteArray("/SB/data") << QByteArray() << "/SB/data";
    }

    // The program's rule, and the installer script's through the real /bin/sh: both name the
    // same font folder, or both refuse.
    void environmentFolders() {
        QFETCH(QByteArray, dataHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, expected);
        const QByteArray sandbox = QFile::encodeName(m_sandbox.path());
        dataHome.replace("/SB", sandbox);
        home.replace("/SB", sandbox);
        expected.replace("/SB", m_sandbox.path());
        const ScopedEnv data("XDG_DATA_HOME", dataHome);
        const ScopedEnv user("HOME", home);

        const Checked<FolderItem> folder = SpecialFolder::ApplicationData();
        QCOMPARE(folder.IsNone(), expected.isEmpty());
        QCOMPARE(SpecialFolder::ApplicationDataProblem().isEmpty(), !expected.isEmpty());
        if (!expected.isEmpty())
            QCOMPARE(folder->NativePath(), expected);

        // The installer script, run as the program runs it, from another working folder.
        QProcess script;
        script.setWorkingDirectory(m_sandbox.path());
        script.setProgram("/bin/sh");
        script.setArguments({"-c",
                             TestEnvironment::BundleDir() +
                                 "/Resources/sesame.sh \"$0\"/Resources/appFonts/Elvask.ttf",
                             TestEnvironment::BundleDir()});
        script.start();
        QVERIFY(script.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(script.readAllStandardError());
        const bool bytesOnly = (dataHome + home).contains('\xe9');
        if (!expected.isEmpty()) {
            QCOMPARE(script.exitCode(), 0);
            QVERIFY2(QFileInfo(expected + "/fonts/Elvask.ttf").isFile(), qPrintable(said));
        } else if (!bytesOnly) {
            // Without a home folder the script refuses as well. (A folder only bytes can name
            // serves the script, but the program refuses to start and never runs it.)
            QVERIFY2(script.exitCode() != 0, qPrintable(said));
            QVERIFY2(said.contains("HOME"), qPrintable(said));
        }
        QVERIFY(FindPlanted().isEmpty());
        // A relative value names no folder under the working folder.
        QVERIFY(!QFileInfo::exists(m_sandbox.filePath("relative-data")));
    }

    // A data folder that cannot be named exactly stops the start before anything is written.
    void aDataFolderThatCannotBeNamedIsRefused() {
        const QByteArray folder = QFile::encodeName(m_sandbox.path()) + "/" + kLatin1Name;
        const ScopedEnv data("XDG_DATA_HOME", folder);
        QString shown;
        ExpectRefusal(shown);
        QVERIFY2(shown.contains("XDG_DATA_HOME") && shown.contains("caf\\xe9"), qPrintable(shown));
        QDir sandbox(m_sandbox.path());
        QVERIFY(!sandbox.entryList().join('|').contains("caf"));
    }

    // An unset or relative HOME is taken from the user database, for the program and for what
    // it runs; a relative XDG_DATA_HOME is dropped.
    void theEnvironmentIsSettled_data() {
        QTest::addColumn<QByteArray>("home");
        QTest::newRow("unset") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("relative") << QByteArray("somewhere");
    }

    void theEnvironmentIsSettled() {
        QFETCH(QByteArray, home);
        const ScopedEnv user("HOME", home);
        const ScopedEnv data("XDG_DATA_HOME", "relative/share");
        SpecialFolder::SettleEnvironment();
        QVERIFY(!PasswdHome().isEmpty());
        QCOMPARE(qEnvironmentVariable("HOME"), PasswdHome());
        QVERIFY(!qEnvironmentVariableIsSet("XDG_DATA_HOME"));
        QCOMPARE(SpecialFolder::ApplicationData()->NativePath(),
                 QDir::cleanPath(PasswdHome() + "/.local/share"));
    }

    void printableNames() {
        QCOMPARE(ExactPath::Printable("/tmp/caf\xe9/x"), QStringLiteral("/tmp/caf\\xe9/x"));
        QCOMPARE(ExactPath::Printable("/tmp/café\n"), QStringLiteral("/tmp/café\\x0a"));
        QVERIFY(!ExactPath::Decode("/tmp/caf\xe9").has_value());
        QCOMPARE(*ExactPath::Decode("/tmp/café"), QStringLiteral("/tmp/café"));
    }

private:
    // Runs the program's start-up, which must refuse; gives the message it showed.
    void ExpectRefusal(QString& shown) {
        const QStringList before = TestEnvironment::Everything(TestEnvironment::Home());
        TestEnvironment::AnswerNextModal([&shown](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                shown = box->text() + '\n' + box->informativeText();
            modal->close();
        });
        const int status = Main();
        // The refused run has ended every event loop; an empty run lets the next one start.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        QCOMPARE(status, 1);
        QVERIFY(!QApplication::activeWindow());
        QCOMPARE(TestEnvironment::Everything(TestEnvironment::Home()), before);
        QVERIFY2(shown.startsWith("Liramond cannot start."), qPrintable(shown));
    }

    // Files the hostile values would have made, had a shell run them.
    QStringList FindPlanted() const {
        QStringList planted;
        for (const QString& path : TestEnvironment::Everything(m_sandbox.path()) +
                                       TestEnvironment::Everything(TestEnvironment::Home()) +
                                       TestEnvironment::Everything(QDir::currentPath()))
            if (QFileInfo(path).fileName() == QLatin1String("PWNED"))
                planted << path;
        return planted;
    }

    QTemporaryDir m_sandbox;
};

LIRAMOND_TEST_MAIN(StartupChecksTest)
#include "tst_startupchecks.moc"
