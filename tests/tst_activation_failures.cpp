#include "FolderItem.h"
#include "MainBundle.h"
#include "Runtime.h"
#include "SystemLog.h"
#include "TestEnvironment.h"
#include "UnhandledException.h"
#include "fonts/Module1.h"
#include "fonts/Window1.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

namespace {
QString StateFolder() {
    return TestEnvironment::DataHome() + QLatin1Char('/') + MainBundle::BundleIdentifier();
}
QString LinkFolder() {
    return TestEnvironment::DataHome() + QStringLiteral("/fonts/") + MainBundle::BundleIdentifier();
}
QString BundleFont(const QString& file) {
    return TestEnvironment::BundleDir() + QStringLiteral("/Resources/appFonts/") + file;
}
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
int LinkCount() {
    return int(QDir(LinkFolder()).entryInfoList(QDir::System | QDir::Files).size());
}

void Click() {
    QTest::mouseClick(&Window1::Instance().PbActivate(), Qt::LeftButton);
}
} // namespace

// Failures that end the run; the tests follow one another.
class ActivationFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        System::SetDebugLogSink([this](const QString& entry) { m_log << entry; });
        TestEnvironment::StartProgram();
    }

    void init() { m_log.clear(); }

    // The user's own file where the program's link was: it stays; the message says which font
    // and why before the program quits, and the state keeps saying "activated".
    void aFailedDeactivationIsToldAndNotRecorded() {
        TestEnvironment::AnswerNextModal([](QWidget* sheet) { sheet->close(); });
        Click();
        QVERIFY(Module1::Activated);
        QCOMPARE(LinkCount(), 12);
        const QString own = LinkFolder() + QStringLiteral("/Fennoch.ttf");
        QVERIFY(QFile::remove(own));
        QVERIFY(QFile::copy(BundleFont(QStringLiteral("Fennoch.ttf")), own));

        QString message;
        QString explanation;
        QWidget* parent = nullptr;
        bool quittingWhileShown = true;
        TestEnvironment::AnswerNextModal([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                message = box->text();
                explanation = box->informativeText();
                parent = box->parentWidget();
                quittingWhileShown = Runtime::IsQuitting();
                box->buttons().constFirst()->click();
            }
        });
        Click();

        QCOMPARE(message, QStringLiteral("Some fonts could not be deactivated."));
        QVERIFY2(explanation.contains(QStringLiteral(
                     "Fennoch.ttf: another file of that name is in the font folder.")),
                 qPrintable(explanation));
        QVERIFY(!explanation.contains(QStringLiteral("Brisvane")));
        QVERIFY(parent && qobject_cast<Window1*>(parent->window()));
        QVERIFY(!quittingWhileShown);
        QCOMPARE(m_log,
                 QStringList{QStringLiteral("Problem with font ") +
                             FolderItem(BundleFont(QStringLiteral("Fennoch.ttf"))).ShellPath()});
        QVERIFY(Runtime::IsQuitting());
        QVERIFY(!Window::FindInstance<Window1>());
        QVERIFY(!QFileInfo(own).isSymLink());
        QCOMPARE(ReadFile(own), ReadFile(BundleFont(QStringLiteral("Fennoch.ttf"))));
        // The loop went on with the other files; the state says what the next start offers.
        QCOMPARE(LinkCount(), 1);
        QVERIFY(Module1::Activated);
        QVERIFY(ReadFile(StateFolder() + QStringLiteral("/activated.txt")).contains("True"));
        QVERIFY(QFile::remove(own));
    }

    // A plain file where the state file's folder must be: a click that writes the state gets
    // the framework's default handling, naming the folder; the start reads no state and opens
    // not activated. Nothing is written.
    void aStateFolderThatCannotBeMade_data() {
        QTest::addColumn<bool>("atStartUp");
        QTest::newRow("click") << false;
        QTest::newRow("start-up") << true;
    }

    void aStateFolderThatCannotBeMade() {
        QFETCH(bool, atStartUp);
        if (!atStartUp)
            Window1::Instance();
        else if (Window1* open = Window::FindInstance<Window1>())
            open->close();
        QDir(StateFolder()).removeRecursively();
        QFile::remove(StateFolder());
        QFile blocker(StateFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("in the way");
        blocker.close();
        const bool activatedBefore = Module1::Activated;

        if (atStartUp)
            Window1::Instance();
        else
            Click();

        if (atStartUp) {
            QCOMPARE(m_log, QStringList());
            QVERIFY(!Module1::Activated);
            QCOMPARE(Window1::Instance().PbActivate().Caption(), QStringLiteral("Activate fonts"));
        } else {
            // The error box cannot be waited for once the run is ending; its message also goes
            // to the log.
            QCOMPARE(m_log.filter(QStringLiteral("exception")),
                     QStringList{QStringLiteral("An exception of class IOException was not "
                                                "handled: Cannot create the folder %1.")
                                     .arg(StateFolder())});
            QCOMPARE(Runtime::ExitStatus(), 1);
            QCOMPARE(Module1::Activated, activatedBefore);
        }
        QCOMPARE(ReadFile(StateFolder()), QByteArray("in the way"));
        QCOMPARE(
            QDir(TestEnvironment::DataHome()).entryList({QStringLiteral("*.txt")}, QDir::Files),
            QStringList());
    }

private:
    QStringList m_log;
};

LIRAMOND_TEST_MAIN(ActivationFailuresTest)
#include "tst_activation_failures.moc"
