#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "help/Manual.h"
#include "shell/App.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>
#include <csignal>
#include <memory>

namespace {
const QString kIdentifier = QStringLiteral("example.tessilon.liramond");

QString Executable() {
    return TestEnvironment::BundleDir() + QStringLiteral("/bin/liramond");
}

// The built program, in the test's HOME, with the given runtime folder settings.
std::unique_ptr<QProcess> Launch(const QProcessEnvironment& environment) {
    auto program = std::make_unique<QProcess>();
    program->setProgram(Executable());
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedChannels);
    program->start();
    program->waitForStarted();
    return program;
}
// The process named in the lock file, which takes the lock and then listens.
qint64 LockHolder(const QString& folder) {
    QFile lock(folder + "/" + kIdentifier + ".lock");
    return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
}
} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    // Where the runtime folder is: $XDG_RUNTIME_DIR, or a private folder of the user's in the
    // temporary folder when it is unset or open to others.
    void aSecondStartEndsWithZeroAndTheFirstRunsOn_data() {
        QTest::addColumn<QString>("runtime");
        QTest::newRow("XDG_RUNTIME_DIR") << "private";
        QTest::newRow("unset") << "";
        QTest::newRow("open to others") << "open";
    }

    void aSecondStartEndsWithZeroAndTheFirstRunsOn() {
        QFETCH(QString, runtime);
        QTemporaryDir sandbox;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", sandbox.path());
        QString folder = sandbox.filePath(QStringLiteral("runtime-%1").arg(::getuid()));
        if (runtime.isEmpty()) {
            environment.remove("XDG_RUNTIME_DIR");
        } else {
            const QString given = sandbox.filePath(runtime);
            QVERIFY(QDir().mkpath(given));
            QFile::setPermissions(given, runtime == "open" ? QFile::Permissions(0x7755)
                                                           : QFile::Permissions(0x7700));
            environment.insert("XDG_RUNTIME_DIR", given);
            if (runtime == "private")
                folder = given;
        }
        const QString socket = folder + "/" + kIdentifier;

        const auto first = Launch(environment);
        QTRY_COMPARE_WITH_TIMEOUT(LockHolder(folder), first->processId(), 15000);
        const auto second = Launch(environment);
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(!QFileInfo::exists(sandbox.filePath(runtime) + "/" + kIdentifier) ||
                runtime == "private");

        // Killed: its lock and socket stay behind, and block nothing.
        first->kill();
        QVERIFY(first->waitForFinished(15000));
        QVERIFY(QFileInfo::exists(socket));
        const auto third = Launch(environment);
        QTRY_COMPARE_WITH_TIMEOUT(LockHolder(folder), third->processId(), 15000);
        const auto fourth = Launch(environment);
        QVERIFY(fourth->waitForFinished(30000));
        QCOMPARE(fourth->exitCode(), 0);
        QCOMPARE(third->state(), QProcess::Running);

        third->terminate();
        QVERIFY(third->waitForFinished(15000));
        QCOMPARE(third->exitCode(), 0);
        QVERIFY(!QFileInfo::exists(socket));
    }

    // The running program here, in this process; the second start is the built executable.
    void aSecondStartBringsTheMainWindowForward() {
        TestEnvironment::StartProgram();
        App().WindowManual_Action();
        QTRY_VERIFY(qobject_cast<Manual*>(QApplication::activeWindow()));

        const auto second = Launch(QProcessEnvironment::systemEnvironment());
        QTRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, 30000);
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE(QApplication::activeWindow(), &Window1::Instance());
        QCOMPARE(TestEnvironment::VisibleWindows<Window1>(), 1);
    }
};

LIRAMOND_TEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
