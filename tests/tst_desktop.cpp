/*
 * Installs the build into a temporary prefix with cmake --install, then checks the installed tree
 * and the running program against it. The command on the PATH must be a relative link into the
 * bundle that still starts the program after the tree is copied elsewhere. The desktop entry and
 * the AppStream metainfo must pass their validators, and the entry's Exec and Icon must name
 * installed files. Every visible window must carry the icon installed in the hicolor theme.
 * initTestCase has to run first, since every other test reads m_prefix and m_identifier.
 */
#include "framework/MainBundle.h"
#include "framework/Runtime.h"
#include "shell/App.h"
#include "tests/fixture/RunningProgram.h"
#include "tests/fixture/TestEnvironment.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

namespace {
// The square sizes whose hicolor PNGs theEntryNamesWhatIsInstalled requires, each exactly size ×
// size pixels.
const QList<int> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// exitCode stays -1 when the process does not finish normally, so any check for 0 fails.
struct Finished {
    int exitCode = -1;
    QString output;
};

Finished Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Merged channels put the tool's error output into output as well, so a failed check prints
    // all of it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits up to 120 seconds. A timeout or a crash returns the default Finished, with exit code
    // -1 and no output.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// The value of a key in the desktop entry's main group.
QString EntryValue(const QString& desktopFile, const QString& key) {
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Returns the rest of the first line that begins with the key and an equals sign, so Icon
    // matches Icon= but not IconName=. An unreadable file or a missing key gives an empty string.
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    return {};
}
} // namespace

// The tree that `cmake --install` makes for a desktop, installed into a temporary prefix, and the
// icon and identity that every window of the running program carries.
class DesktopTest : public QObject {
    Q_OBJECT
private:
    // Holds the installed prefix and the moved copy. Both are removed with the test object.
    QTemporaryDir m_root;
    QString m_prefix;
    QString m_identifier;

    QString Installed(const QString& path) const { return m_prefix + '/' + path; }
    QString DesktopFile() const {
        return Installed("share/applications/" + m_identifier + ".desktop");
    }
    QString MetainfoFile() const {
        return Installed("share/metainfo/" + m_identifier + ".metainfo.xml");
    }

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        m_prefix = m_root.filePath("prefix");
        // The identifier names the desktop file, the metainfo file and the icon, so an empty one
        // fails here before anything is installed.
        m_identifier = MainBundle::BundleIdentifier();
        QVERIFY(!m_identifier.isEmpty());
        // CMAKE_COMMAND and LIRAMOND_BUILD_DIR are macro definitions given to this test at build
        // time.
        const Finished install =
            Run(QStringLiteral(CMAKE_COMMAND),
                {"--install", QStringLiteral(LIRAMOND_BUILD_DIR), "--prefix", m_prefix});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    void theLauncherStartsTheInstalledBundle_data() {
        QTest::addColumn<bool>("moved");
        QTest::newRow("where installed") << false;
        QTest::newRow("after the installed tree moved") << true;
    }

    // The command on the PATH is a link; the program finds its bundle through it.
    void theLauncherStartsTheInstalledBundle() {
        QFETCH(bool, moved);
        QString prefix = m_prefix;
        if (moved) {
            prefix = m_root.filePath("moved");
            // Removed first so that cp creates prefix itself, rather than a copy inside a folder
            // that already exists. cp -a keeps the link as a link.
            QDir(prefix).removeRecursively();
            QCOMPARE(Run("cp", {"-a", m_prefix, prefix}).exitCode, 0);
        }
        const QString launcher = prefix + "/bin/liramond";
        QVERIFY(QFileInfo(launcher).isSymLink());
        // A relative target keeps resolving when the whole tree moves, which the moved row
        // exercises.
        QVERIFY(std::filesystem::read_symlink(launcher.toStdString()).is_relative());
        QCOMPARE(QFileInfo(launcher).canonicalFilePath(),
                 QFileInfo(prefix + "/lib/liramond/Liramond/bin/liramond").canonicalFilePath());

        TestEnvironment::RunUntilTerminated(launcher, "False\n");
    }

    void theDesktopFilesAreClean_data() {
        QTest::addColumn<QString>("validator");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList{DesktopFile()};
        QTest::newRow("AppStream metainfo")
            << "appstreamcli" << QStringList{"validate", "--no-net", MetainfoFile()};
    }

    void theDesktopFilesAreClean() {
        QFETCH(QString, validator);
        QFETCH(QStringList, arguments);
        // Checked first so that a missing file fails here rather than as a validator error.
        QVERIFY(QFile::exists(arguments.last()));
        const Finished check = Run(validator, arguments);
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
        // Errors and warnings only; the validators' informative notes may stay.
        static const QRegularExpression complaint(QStringLiteral(R"(^(E|W): |: (error|warning): )"),
                                                  QRegularExpression::MultilineOption);
        // MultilineOption lets ^ match at each line start, so a line beginning "E: " or "W: "
        // counts, as does ": error: " or ": warning: " anywhere in a line.
        QVERIFY2(!check.output.contains(complaint), qPrintable(check.output));
    }

    // The entry names what the install put there: the command, the icon in every size, and
    // the metainfo names the entry.
    void theEntryNamesWhatIsInstalled() {
        // A bare command name, resolved through the PATH, where the install puts bin/liramond.
        QCOMPARE(EntryValue(DesktopFile(), "Exec"), QStringLiteral("liramond"));
        QVERIFY(QFileInfo(Installed("bin/liramond")).isExecutable());
        const QString icon = EntryValue(DesktopFile(), "Icon");
        QCOMPARE(icon, m_identifier);
        const QString hicolor = Installed("share/icons/hicolor/");
        QVERIFY(QFile::exists(hicolor + "scalable/apps/" + icon + ".svg"));
        for (int size : kIconSizes) {
            // A missing file gives a null image of size 0 × 0, so it fails the comparison.
            const QImage image(hicolor + QStringLiteral("%1x%1/apps/").arg(size) + icon + ".png");
            QCOMPARE(image.size(), QSize(size, size));
        }
        QFile metainfo(MetainfoFile());
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        QVERIFY(metainfo.readAll().contains(
            QString("<launchable type=\"desktop-id\">" + m_identifier + ".desktop</launchable>")
                .toUtf8()));
    }

    // Every window carries the installed icon and the desktop entry's name, installed or not.
    void everyWindowShowsTheIcon() {
        TestEnvironment::StartProgram();
        App().WindowManual_Action();
        QCOMPARE(QGuiApplication::desktopFileName(), m_identifier);
        // The icon follows the first paint.
        QTRY_VERIFY(!QApplication::windowIcon().isNull());
        const QString hicolor = Installed("share/icons/hicolor/");
        int windows = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            ++windows;
            const QIcon icon = window->windowIcon();
            QVERIFY2(!icon.isNull(), qPrintable(window->windowTitle()));
            for (int size : {16, 48, 256}) {
                const QImage installed(hicolor + QStringLiteral("%1x%1/apps/").arg(size) +
                                       m_identifier + ".png");
                // Both sides are converted to one format so that pixels are compared, not the way
                // each image stores them.
                const auto format = QImage::Format_ARGB32_Premultiplied;
                QCOMPARE(icon.pixmap(size).toImage().convertToFormat(format),
                         installed.convertToFormat(format));
            }
        }
        // Counts visible top-level windows only, since hidden ones are skipped above.
        QCOMPARE(windows, 2);
    }
};

LIRAMOND_TEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
