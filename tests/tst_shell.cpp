/*
 * Tests ShellQuoting::Quote and Unquote, FolderItem's shell form of paths, and Shell::Execute by
 * running hostile strings through /bin/sh. Before any test runs, an empty temporary folder is made
 * the current directory, so a command that escapes the quoting (such as touch PWNED) leaves a file
 * there, which shellFormIsOneLiteralWord checks for. Each quoted text is passed to printf '%s|',
 * so the output matches only if the shell saw exactly one word. Execute is also checked for its
 * exit code, for stdout and stderr kept in order in one result, and for waiting until the command
 * ends.
 */
#include "framework/FolderItem.h"
#include "framework/Runtime.h"
#include "framework/ShellQuoting.h"
#include "plugins/shellcommand/Shell.h"
#include "tests/fixture/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Shell form of paths, and running a command line through the shell.
class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Anything a path smuggled in would run here and leave its file behind.
        QVERIFY(m_sandbox.isValid());
        // Relative paths written by an escaped command resolve here, inside the sandbox and not in
        // the build folder.
        QVERIFY(QDir::setCurrent(m_sandbox.path()));
    }

    void shellFormIsOneLiteralWord_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "/usr/share/fonts/Dorvessa.ttf";
        QTest::newRow("blanks") << "/tmp/My Fonts/a  b\tc";
        QTest::newRow("quotes") << "/tmp/a b'c\"d";
        QTest::newRow("substitution") << "/tmp/$(touch PWNED)/`touch PWNED`/${HOME}";
        QTest::newRow("separators") << "/tmp/a;touch PWNED&touch PWNED|cat>PWNED<x";
        QTest::newRow("globs and comment") << "/tmp/*?[a-z]{a,b} #c ~user ~";
        QTest::newRow("backslashes") << "/tmp/a\\b\\\\c\\";
        QTest::newRow("newlines") << "/tmp/line\nbreak\n;touch PWNED\n";
        QTest::newRow("parentheses and bang") << "/tmp/(a)!b^c";
        QTest::newRow("non-ASCII") << "/tmp/Schrift für José — 字体";
        QTest::newRow("leading tilde") << "~/x";
        QTest::newRow("assignment") << "a=$(touch PWNED)";
        QTest::newRow("empty") << "";
        QTest::newRow("a quote alone") << "'";
        QTest::newRow("quotes only") << "'''";
        QTest::newRow("quoted already") << "'/tmp/a b'";
        QTest::newRow("escaped newline") << "/tmp/a\\\nb";
        QTest::newRow("tab and carriage return") << "/tmp/a\tb\rc";
        QTest::newRow("leading dash") << "-n";
        QTest::newRow("marks that need no quotes") << "/a_b-c.d+e,f:g=h@i%j/./k/../l";
        QTest::newRow("one unsafe mark among safe ones") << "/usr/share/fonts/a&b.ttf";
        QTest::newRow("a letter beyond ASCII alone") << "é";
    }

    void shellFormIsOneLiteralWord() {
        QFETCH(QString, text);
        // Quote and Unquote must be inverse: Unquote(Quote(t)) gives back t for every row, the
        // empty text included.
        const QString quoted = ShellQuoting::Quote(text);
        QCOMPARE(ShellQuoting::Unquote(quoted), text);

        // /bin/sh sees exactly one word, the text itself, and runs nothing from it.
        Shell sh;
        // printf repeats its format once per argument, so text split into a and b would print
        // "a|b|" instead of "a b|": one bar at the end proves one word.
        sh.Execute(QStringLiteral("printf '%s|' ") + quoted);
        QCOMPARE(sh.ExitCode(), 0);
        QCOMPARE(sh.Result(), text + QLatin1Char('|'));
        // Dot entries are excluded, so any file at all fails the row; the folder must stay empty
        // across every row and test.
        QVERIFY2(
            QDir(m_sandbox.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty(),
            "a command ran from the quoted text");
    }

    // Forms Quote does not write but a script may: Unquote reads them as /bin/sh does.
    void unquoteReadsWhatTheShellReads_data() {
        QTest::addColumn<QString>("shellForm");
        QTest::newRow("nothing to unquote") << "/usr/share/fonts/a_b.ttf";
        QTest::newRow("escaped blank") << "/tmp/a\\ b";
        QTest::newRow("double quoted") << "\"/tmp/a b\"";
        QTest::newRow("escapes inside double quotes") << "\"a\\$b\\`c\\\"d\\\\e\\zf\"";
        QTest::newRow("single quote inside double") << "\"it's\"";
        QTest::newRow("double quotes inside single") << "'say \"hi\"'";
        QTest::newRow("line continuation") << "/tmp/a\\\nb";
        QTest::newRow("adjacent pieces") << "'a'\"b\"c\\ d\\'e";
        QTest::newRow("empty quotes") << "''";
        QTest::newRow("empty double quotes inside a word") << "/tmp/a\"\"b";
    }

    void unquoteReadsWhatTheShellReads() {
        QFETCH(QString, shellForm);
        Shell sh;
        sh.Execute(QStringLiteral("printf '%s|' ") + shellForm);
        QCOMPARE(sh.ExitCode(), 0);
        // The shell's own reading is the reference, so Unquote has to match /bin/sh on forms Quote
        // never writes.
        QCOMPARE(ShellQuoting::Unquote(shellForm) + QLatin1Char('|'), sh.Result());
    }

    void pathModeShellReadsShellPathBack_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/opt/Liramond/Resources/sesame.sh";
        QTest::newRow("hostile") << "/tmp/a b'c\"$(touch PWNED);d/x";
        QTest::newRow("newline") << "/tmp/two\nlines/`id`";
    }

    void pathModeShellReadsShellPathBack() {
        QFETCH(QString, path);
        const FolderItem item(path);
        QCOMPARE(item.NativePath(), path);
        // PathModeShell parses the shell form, so a path must survive NativePath to ShellPath and
        // back unchanged.
        QCOMPARE(FolderItem(item.ShellPath(), FolderItem::PathModeShell).NativePath(), path);
    }

    void safePathsStayReadable() {
        // Text with only safe marks comes out of ShellPath unquoted and unchanged.
        QCOMPARE(FolderItem(QStringLiteral("/usr/share/fonts/a-b_c.ttf")).ShellPath(),
                 QStringLiteral("/usr/share/fonts/a-b_c.ttf"));
    }

    void executeKeepsStatusAndOutput_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::newRow("success") << "echo done" << 0 << "done\n";
        // Stderr lines must land between stdout lines in one Result, in the order they were
        // written.
        QTest::newRow("both streams in order")
            << "echo out; echo err >&2; echo more; exit 3" << 3 << "out\nerr\nmore\n";
        // cat reads standard input; it ends at once only if the command gets no input, and
        // otherwise the row would hang.
        QTest::newRow("no input") << "cat; echo end" << 0 << "end\n";
        QTest::newRow("missing command")
            << "/nonexistent/sesame.sh x" << 127 << "/nonexistent/sesame.sh: not found";
        // The shell kills itself by signal; for this, ExitCode is expected to be -1 with nothing
        // in Result.
        QTest::newRow("killed") << "kill -9 $$" << -1 << "";
    }

    void executeKeepsStatusAndOutput() {
        QFETCH(QString, command);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        Shell sh;
        sh.Execute(command);
        QCOMPARE(sh.ExitCode(), exitCode);
        QVERIFY2(sh.Result().contains(output), qPrintable(sh.Result()));
    }

    void executeReturnsWhenTheCommandHasEnded() {
        const QString marker = m_sandbox.filePath(QStringLiteral("finished"));
        // Removes the marker on every way out, including a failed QVERIFY, so the sandbox is left
        // empty.
        const auto removeMarker = qScopeGuard([&marker] { QFile::remove(marker); });
        Shell sh;
        // The command's last act, after a pause: it is there only if Execute waited for it.
        sh.Execute(QStringLiteral("sleep 0.3; : > ") + ShellQuoting::Quote(marker));
        QVERIFY(QFile::exists(marker));
    }

private:
    // Deleted with its contents when the test object is destroyed.
    QTemporaryDir m_sandbox;
};

LIRAMOND_TEST_MAIN(ShellTest)
#include "tst_shell.moc"
