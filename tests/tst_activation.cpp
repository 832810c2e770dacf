#include "Runtime.h"
#include "SystemLog.h"
#include "TestEnvironment.h"
#include "fonts/Module1.h"
#include "fonts/TPSF.h"
#include "fonts/Window1.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

namespace {
const QStringList kFamilies = TestEnvironment::FontTable();

QStringList FontFiles(const QStringList& families = kFamilies) {
    QStringList files;
    for (const QString& family : families)
        files << family + QStringLiteral(".ttf");
    return files;
}

QString BundleCopy() {
    return TestEnvironment::Home() + QStringLiteral("/Applications/Liramond");
}
QString BundleFonts() {
    return BundleCopy() + QStringLiteral("/Resources/appFonts");
}
QString LinkFolder() {
    return TestEnvironment::DataHome() + QStringLiteral("/fonts/") + TPSF::BundleIdentifier();
}
QString StateFile() {
    return TestEnvironment::DataHome() + QLatin1Char('/') + TPSF::BundleIdentifier() +
           QStringLiteral("/activated.txt");
}

// A bundle of our own, so that fonts can be taken away without touching the one that the other
// test programs use.
void MakeBundleCopy() {
    const QString built = TestEnvironment::BundleDir() + QStringLiteral("/Resources");
    QVERIFY(QDir().mkpath(BundleFonts()));
    QVERIFY(QDir().mkpath(BundleCopy() + QStringLiteral("/bin")));
    QVERIFY(QFile::copy(built + QStringLiteral("/bundle.ini"),
                        BundleCopy() + QStringLiteral("/Resources/bundle.ini")));
    for (const QString& file : FontFiles())
        QVERIFY(QFile::copy(built + QStringLiteral("/appFonts/") + file,
                            BundleFonts() + QLatin1Char('/') + file));
    Runtime::SetExecutablePath(BundleCopy() + QStringLiteral("/bin/liramond"));
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList OursListed() {
    QStringList listed;
    const QStringList families = TestEnvironment::ListedFamilies();
    for (const QString& family : kFamilies)
        if (families.contains(family))
            listed << family;
    return listed;
}

QStringList Without(QStringList list, const QStringList& gone) {
    for (const QString& item : gone)
        list.removeAll(item);
    return list;
}

// The twelve links that stand, in font-table order.
QStringList Links() {
    QStringList links;
    for (const QString& file : FontFiles())
        if (QFileInfo(LinkFolder() + QLatin1Char('/') + file).isSymLink())
            links << file;
    return links;
}

// Notes at every yield of the command which links stand, until a modal dialog shows.
class YieldWatcher {
public:
    YieldWatcher() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QApplication::activeModalWidget())
                m_dialogSeen = true;
            if (!m_dialogSeen)
                m_snapshots << Links();
        });
        m_timer.start(0);
    }
    void Stop() { m_timer.stop(); }
    const QList<QStringList>& Snapshots() const { return m_snapshots; }
    bool DialogSeen() const { return m_dialogSeen; }

private:
    QTimer m_timer;
    QList<QStringList> m_snapshots;
    bool m_dialogSeen = false;
};

struct Sheet {
    bool shown = false;
    QString message;
    QString explanation;
    QStringList buttons;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the confirmation with its only button and keeps what it showed.
void AnswerSheet(Sheet* sheet) {
    TestEnvironment::AnswerNextModal([sheet](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        sheet->shown = true;
        sheet->message = box->text();
        sheet->explanation = box->informativeText();
        for (QAbstractButton* button : box->buttons())
            sheet->buttons << button->text();
        sheet->parent = box->parentWidget();
        sheet->modality = box->windowModality();
        sheet->icon = box->icon();
        box->buttons().constFirst()->click();
    });
}

Window1& MainWindow() {
    return Window1::Instance();
}

void Click() {
    QTest::mouseClick(&MainWindow().PbActivate(), Qt::LeftButton);
}
} // namespace

class ActivationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        MakeBundleCopy();
        System::SetDebugLogSink([this](const QString& entry) { m_log << entry; });
        TestEnvironment::StartProgram();
    }

    void init() { m_log.clear(); }

    void startsNotActivatedWithoutAStateFile() {
        QCOMPARE(MainWindow().PbActivate().Caption(), QStringLiteral("Activate fonts"));
        QVERIFY(!Module1::Activated);
        QVERIFY(QFileInfo(QFileInfo(StateFile()).path()).isDir());
        QVERIFY(!QFileInfo::exists(StateFile()));
        QVERIFY(!QFileInfo::exists(LinkFolder()));
        QCOMPARE(OursListed(), QStringList());
    }

    void clickActivatesTheTwelveInOrderAndConfirms() {
        Sheet sheet;
        AnswerSheet(&sheet);
        YieldWatcher watcher;
        Click();
        watcher.Stop();

        // One yield after each of the thirteen items; the last, empty one changes nothing.
        QList<QStringList> expected;
        for (qsizetype done = 1; done <= 12; ++done)
            expected << FontFiles().first(done);
        expected << FontFiles();
        QCOMPARE(watcher.Snapshots(), expected);

        QVERIFY(sheet.shown);
        QCOMPARE(sheet.message, QStringLiteral("All fonts in the app have been activated."));
        QCOMPARE(sheet.explanation,
                 QStringLiteral("They now appear in the all standard applications Fonts menu. "));
        QCOMPARE(sheet.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(sheet.parent, &MainWindow());
        QCOMPARE(sheet.modality, Qt::WindowModal);
        QCOMPARE(sheet.icon, QMessageBox::Information);

        QCOMPARE(MainWindow().PbActivate().Caption(), QStringLiteral("Deactivate fonts"));
        QVERIFY(Module1::Activated);
        QVERIFY(ReadFile(StateFile()).contains("True"));
        QCOMPARE(m_log, QStringList());
        for (const QString& file : FontFiles())
            QCOMPARE(QFileInfo(LinkFolder() + QLatin1Char('/') + file).canonicalFilePath(),
                     QFileInfo(BundleFonts() + QLatin1Char('/') + file).canonicalFilePath());
        // Another application started now lists them.
        QCOMPARE(OursListed(), kFamilies);
    }

    void nextClickDeactivatesWithoutADialog() {
        YieldWatcher watcher;
        Click();
        watcher.Stop();

        QList<QStringList> expected;
        for (qsizetype done = 1; done <= 12; ++done)
            expected << FontFiles().sliced(done);
        expected << QStringList();
        QCOMPARE(watcher.Snapshots(), expected);
        QVERIFY(!watcher.DialogSeen());

        QCOMPARE(MainWindow().PbActivate().Caption(), QStringLiteral("Activate fonts"));
        QVERIFY(!Module1::Activated);
        QVERIFY(QFileInfo::exists(StateFile()));
        QVERIFY(!ReadFile(StateFile()).contains("True"));
        QCOMPARE(m_log, QStringList());
        QCOMPARE(OursListed(), QStringList());
    }

    // The sheet names the files that were not activated and why, and the log has one entry for
    // each failure. Some activated: the command ends activated. None: it stays as it was.
    void activationWithFilesThatFail_data() {
        QTest::addColumn<QStringList>("missing");     // taken out of the bundle
        QTest::addColumn<QStringList>("usersOwn");    // the user's files in the link folder
        QTest::addColumn<bool>("linkFolderBlocked");  // a plain file where the folder must be
        QTest::addColumn<QStringList>("explanation"); // what the explanation must name
        QTest::addColumn<QStringList>("failed");      // files the log names
        QTest::addColumn<QString>("reason");          // why they failed

        const QStringList all = FontFiles();
        const QString inTheWay = QStringLiteral("another file of that name is in the font folder");
        QTest::newRow("two missing")
            << QStringList{QStringLiteral("Cordelin.ttf"), QStringLiteral("JorvanneItalic.ttf")}
            << QStringList() << false
            << QStringList{QStringLiteral("Cordelin.ttf"), QStringLiteral("JorvanneItalic.ttf")}
            << QStringList() << QString();
        QTest::newRow("font folder gone")
            << all << QStringList() << false << all << QStringList() << QString();
        QTest::newRow("user's own file in the way")
            << QStringList() << QStringList{QStringLiteral("Dorvessa.ttf")} << false
            << QStringList{QStringLiteral("Dorvessa.ttf")}
            << QStringList{QStringLiteral("Dorvessa.ttf")} << inTheWay;
        QTest::newRow("user's own files in the way of all")
            << QStringList() << all << false << all << all << inTheWay;
        QTest::newRow("user font folder not writable")
            << QStringList() << QStringList() << true << all << all
            << QStringLiteral("the font folder cannot be made");
    }

    void activationWithFilesThatFail() {
        QFETCH(QStringList, missing);
        QFETCH(QStringList, usersOwn);
        QFETCH(bool, linkFolderBlocked);
        QFETCH(QStringList, explanation);
        QFETCH(QStringList, failed);
        QFETCH(QString, reason);

        const QString aside = BundleCopy() + QStringLiteral("/aside");
        QVERIFY(QDir().mkpath(aside));
        if (missing == FontFiles())
            QVERIFY(QDir().rename(BundleFonts(), aside + QStringLiteral("/appFonts")));
        else
            for (const QString& file : missing)
                QVERIFY(QFile::rename(BundleFonts() + QLatin1Char('/') + file,
                                      aside + QLatin1Char('/') + file));
        QVERIFY(QDir().mkpath(QFileInfo(LinkFolder()).path()));
        if (linkFolderBlocked) {
            QFile blocker(LinkFolder());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.write("not a folder");
        }
        for (const QString& file : usersOwn) {
            QVERIFY(QDir().mkpath(LinkFolder()));
            QFile own(LinkFolder() + QLatin1Char('/') + file);
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write("the user's own");
        }

        Sheet sheet;
        AnswerSheet(&sheet);
        Click();

        const bool noneActivated = missing.size() + failed.size() == 12;
        QVERIFY(sheet.shown);
        QCOMPARE(sheet.message, noneActivated
                                    ? QStringLiteral("The fonts could not be activated.")
                                    : QStringLiteral("Some fonts could not be activated."));
        for (const QString& file : FontFiles())
            QCOMPARE(sheet.explanation.contains(file), explanation.contains(file));
        // Files that failed for the same reason share a line, which the folder follows.
        if (!failed.isEmpty())
            QVERIFY2(sheet.explanation.contains(
                         failed.join(QStringLiteral(", ")) + QStringLiteral(": ") + reason +
                         QStringLiteral(".\nThe font folder is ") + LinkFolder() + '.'),
                     qPrintable(sheet.explanation));
        QCOMPARE(sheet.explanation.contains(QStringLiteral("now appear")), !noneActivated);
        QCOMPARE(sheet.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(sheet.parent, &MainWindow());
        QStringList entries;
        for (const QString& file : failed)
            entries << QStringLiteral("Problem activating ") + BundleFonts() + QLatin1Char('/') +
                           file;
        QCOMPARE(m_log, entries);
        QCOMPARE(MainWindow().PbActivate().Caption(), noneActivated
                                                          ? QStringLiteral("Activate fonts")
                                                          : QStringLiteral("Deactivate fonts"));
        QCOMPARE(Module1::Activated, !noneActivated);
        QCOMPARE(ReadFile(StateFile()).contains("True"), !noneActivated);
        QCOMPARE(OursListed(),
                 Without(kFamilies, QStringList(missing + failed)
                                        .replaceInStrings(QStringLiteral(".ttf"), QString())));
        for (const QString& file : usersOwn)
            QCOMPARE(ReadFile(LinkFolder() + QLatin1Char('/') + file),
                     QByteArray("the user's own"));

        // Put things back and deactivate what was activated.
        for (const QString& file : usersOwn)
            QVERIFY(QFile::remove(LinkFolder() + QLatin1Char('/') + file));
        if (!usersOwn.isEmpty() && !Module1::Activated)
            QVERIFY(QDir().rmdir(LinkFolder())); // the test made it
        if (linkFolderBlocked)
            QVERIFY(QFile::remove(LinkFolder()));
        if (missing == FontFiles())
            QVERIFY(QDir().rename(aside + QStringLiteral("/appFonts"), BundleFonts()));
        else
            for (const QString& file : missing)
                QVERIFY(QFile::rename(aside + QLatin1Char('/') + file,
                                      BundleFonts() + QLatin1Char('/') + file));
        m_log.clear();
        if (Module1::Activated)
            Click();
        QCOMPARE(m_log, QStringList());
        QVERIFY(!Module1::Activated);
        QCOMPARE(OursListed(), QStringList());
    }

    // After the application was copied or moved, or a copy deleted, the links point elsewhere:
    // deactivating removes them all the same, and only them.
    void deactivationRemovesLinksMadeByAnyCopy() {
        TestEnvironment::AnswerNextModal([](QWidget* sheet) { sheet->close(); });
        Click();
        QVERIFY(Module1::Activated);
        const QString otherCopy = TestEnvironment::Home() + QStringLiteral("/Other/appFonts");
        QVERIFY(QDir().mkpath(otherCopy));
        const QStringList files = FontFiles();
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString link = LinkFolder() + QLatin1Char('/') + files[i];
            QVERIFY(QFile::remove(link));
            const QString copy = otherCopy + QLatin1Char('/') + files[i];
            if (i % 3 == 0) { // into another copy
                QVERIFY(QFile::copy(BundleFonts() + QLatin1Char('/') + files[i], copy));
                QVERIFY(QFile::link(copy, link));
            } else if (i % 3 == 1) { // into a copy since deleted
                QVERIFY(QFile::link(TestEnvironment::Home() + QStringLiteral("/Gone/") + files[i],
                                    link));
            } else { // at itself
                QCOMPARE(symlink(QFile::encodeName(link).constData(),
                                 QFile::encodeName(link).constData()),
                         0);
            }
        }

        YieldWatcher watcher;
        Click();
        watcher.Stop();

        QVERIFY(!watcher.DialogSeen());
        QCOMPARE(m_log, QStringList());
        QCOMPARE(MainWindow().PbActivate().Caption(), QStringLiteral("Activate fonts"));
        QVERIFY(!Module1::Activated);
        QVERIFY(!ReadFile(StateFile()).contains("True"));
        QVERIFY(!QFileInfo::exists(LinkFolder()));
        QCOMPARE(QDir(otherCopy).entryList(QDir::Files).size(), 4);
        QDir(otherCopy).removeRecursively();
        QCOMPARE(OursListed(), QStringList());
    }

private:
    QStringList m_log;
};

LIRAMOND_TEST_MAIN(ActivationTest)
#include "tst_activation.moc"
