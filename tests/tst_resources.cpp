/*
 * Checks what the bundle ships beside the program, reading the committed source tree and, in some
 * tests, the built bundle. Font tests run fc-scan and fc-match under a private fontconfig file
 * that initTestCase writes, then check that Qt resolves each slot name to its own file, and check
 * the notices and the installer link. Picture tests rebuild each picture with Whole, from one file
 * or from its bands, and check size, opacity, layout and agreement between the 1x and 2x copies.
 * Installer tests run sesame.sh as a real process, with XDG_DATA_HOME pointing into a fresh
 * temporary folder for each case, and check what it installs, what it refuses and what it leaves
 * alone.
 */
#include "framework/Runtime.h"
#include "tests/fixture/TestEnvironment.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QtTest>
#include <unistd.h>

// What the bundle carries beside the program: the twelve fonts as fontconfig and Qt see
// them, the pictures, and the installer script run for real against fontconfig.
namespace {
// The slot names; each is the base name of a .ttf file in the font folder.
const QStringList kSlots = TestEnvironment::FontTable();

// LIRAMOND_SOURCE_DIR is joined to the literal at compile time, so these paths point into the
// source tree, not the built bundle.
QString SourceResources() {
    return QStringLiteral(LIRAMOND_SOURCE_DIR "/resources");
}
QString SourceFonts() {
    return SourceResources() + QStringLiteral("/appFonts");
}
// A committed picture: its file, or its bands ("name.1.ext", ...) one below the other, each of
// the format its name says.
QImage Whole(const QString& name, const QByteArray& format) {
    // The plain name is tried first. Otherwise bands are gathered from 1 upward until the first
    // missing number. band(k) puts ".k" before the last dot, so "canvashandwriting.png" gives
    // "canvashandwriting.1.png". A name with no dot, such as "i1x", gets ".1" appended. A dot at
    // position 0 counts as no extension.
    const QString path = SourceResources() + "/pictures/" + name;
    const qsizetype dot = name.lastIndexOf('.');
    const auto band = [&](int k) {
        const QString number = QString(".%1").arg(k);
        return SourceResources() + "/pictures/" +
               (dot > 0 ? name.left(dot) + number + name.mid(dot) : name + number);
    };
    QStringList files;
    if (QFileInfo::exists(path))
        files << path;
    else
        for (int k = 1; QFileInfo::exists(band(k)); ++k)
            files << band(k);
    QList<QImage> bands;
    int height = 0;
    for (const QString& file : files) {
        QImageReader reader(file);
        // The reader tells the format from the content, not the name. A single band in another
        // format makes Whole return a null image, whose 0x0 size then fails the caller's size
        // check.
        if (reader.format() != format)
            return {};
        bands << reader.read().convertToFormat(QImage::Format_ARGB32);
        // Without this, a name containing "@2x" would give the image a pixel ratio of 2 and change
        // how QPainter draws it into the whole.
        bands.last().setDevicePixelRatio(1); // the reader reads it from an "@2x" in the name
        height += bands.last().height();
    }
    // No file under either naming gives a null image.
    if (bands.isEmpty())
        return {};
    // The width comes from the first band; the height is the sum of all band heights.
    QImage whole(bands.first().width(), height, QImage::Format_ARGB32);
    QPainter painter(&whole);
    // Source mode copies each band's pixels, alpha included, instead of blending them onto the
    // uninitialised whole, so a transparent pixel stays transparent for the opacity check.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    int top = 0;
    for (const QImage& band : bands) {
        painter.drawImage(0, top, band);
        top += band.height();
    }
    return whole;
}

QString Sesame() {
    return SourceResources() + QStringLiteral("/sesame.sh");
}

// A code of -1 means the process did not finish in time or did not exit normally.
struct Result {
    int code = -1;
    QString out;
    QString err;
};

// Waits up to 120 s. On a timeout or crash it returns code -1 with empty output; output is read
// only after a normal exit.
Result Run(const QString& program, const QStringList& args,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
           const QString& workDir = {}) {
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        process.setWorkingDirectory(workDir);
    process.start(program, args);
    Result result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.code = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A copy of the test's own environment with one variable added or replaced.
QProcessEnvironment WithVariable(const QString& name, const QString& value) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(name, value);
    return env;
}

using TestEnvironment::Entries;

// Walks root and all its subfolders, hidden and system entries included, and returns the full path
// of each entry named name.
QStringList FilesNamed(const QString& root, const QString& name) {
    QStringList found;
    QDirIterator it(root, {name}, QDir::AllEntries | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

using TestEnvironment::ReadFile;

// The name table identifies a font file exactly: the twelve share no names.
QByteArray NameTable(const QRawFont& font) {
    // Two font files with the same name table are taken to be the same file, since the twelve
    // share no names.
    return font.fontTable("name");
}
} // namespace

class ResourcesTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    // Filled by initTestCase.
    QString fontFolder_; // a font folder of fontconfig's holding a copy of the bundle's fonts
    // The test's environment plus FONTCONFIG_FILE pointing to the generated fonts.conf.
    QProcessEnvironment fontFolderEnv_;

    // One row per slot, each named after its slot.
    static void addSlotRows() {
        QTest::addColumn<QString>("slot");
        for (const QString& slot : kSlots)
            QTest::newRow(qPrintable(slot)) << slot;
    }

private slots:
    // Copies the twelve fonts into the scratch folder. The generated configuration lists the
    // system fonts and that folder, puts the scratch cache ahead of the system cache, and includes
    // the system's conf.d if it exists.
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        fontFolder_ = scratch_.filePath("fonts");
        QVERIFY(QDir().mkpath(fontFolder_));
        for (const QString& slot : kSlots)
            QVERIFY(QFile::copy(SourceFonts() + "/" + slot + ".ttf",
                                fontFolder_ + "/" + slot + ".ttf"));
        // The system's fonts stay in view, so that a name fontconfig does not know falls
        // back visibly to some other file.
        const QString conf = scratch_.filePath("fonts.conf");
        QFile file(conf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>%1</dir>
  <cachedir>%2</cachedir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
)")
                       .arg(fontFolder_, scratch_.filePath("cache"))
                       .toUtf8());
        file.close();
        fontFolderEnv_ = WithVariable("FONTCONFIG_FILE", conf);
    }

    // --- The fonts -------------------------------------------------------------------------

    void fontconfigReadsEachFileAsTrueTypeUnderItsSlotName_data() { addSlotRows(); }
    // fc-scan prints one "family|format" line per face, so a single line means the file holds one
    // face.
    void fontconfigReadsEachFileAsTrueTypeUnderItsSlotName() {
        QFETCH(QString, slot);
        const Result scan = Run("fc-scan", {"--format", "%{family}|%{fontformat}\n",
                                            SourceFonts() + "/" + slot + ".ttf"});
        QCOMPARE(scan.code, 0);
        const QStringList lines = scan.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1); // one face per file
        const QStringList fields = lines.first().split('|');
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields[1], QStringLiteral("TrueType"));
        // fontconfig joins a face's family names with commas.
        const QStringList families = fields[0].split(',');
        QVERIFY2(families.contains(slot), qPrintable(fields[0]));
        // No name of the original font survives; the four Jorvanne files also group as one.
        for (const QString& family : families)
            QVERIFY2(family == slot || (slot.startsWith("Jorvanne") && family == "Jorvanne"),
                     qPrintable(fields[0]));
    }

    void eachSlotNameMatchesItsOwnFile_data() { addSlotRows(); }
    void eachSlotNameMatchesItsOwnFile() {
        QFETCH(QString, slot);
        // Must name the scratch copy exactly. If fontconfig does not know the name, it would
        // answer with some system font instead.
        const Result match = Run("fc-match", {"--format", "%{file}", slot}, fontFolderEnv_);
        QCOMPARE(match.code, 0);
        QCOMPARE(match.out, fontFolder_ + "/" + slot + ".ttf");
    }

    void jorvanneStylesFormOneFamily_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("file");
        // Each style pattern must pick its own one of the four Jorvanne files.
        QTest::newRow("regular") << "Jorvanne"
                                 << "Jorvanne.ttf";
        QTest::newRow("bold") << "Jorvanne:bold"
                              << "JorvanneBold.ttf";
        QTest::newRow("italic") << "Jorvanne:italic"
                                << "JorvanneItalic.ttf";
        QTest::newRow("bold italic") << "Jorvanne:bold:italic"
                                     << "JorvanneBoldItalic.ttf";
    }
    void jorvanneStylesFormOneFamily() {
        QFETCH(QString, pattern);
        QFETCH(QString, file);
        const Result match = Run("fc-match", {"--format", "%{file}", pattern}, fontFolderEnv_);
        QCOMPARE(match.code, 0);
        QCOMPARE(match.out, fontFolder_ + "/" + file);
    }

    // The program draws with these families after adding the bundle's files to its process.
    void qtFindsEachSlotByNameInItsOwnFile_data() { addSlotRows(); }
    void qtFindsEachSlotByNameInItsOwnFile() {
        QFETCH(QString, slot);
        // The static lambda runs once for all rows, so each file is added to the process only
        // once. added is false if any file was refused.
        static const bool added = [] {
            bool all = true;
            for (const QString& name : kSlots)
                all &= QFontDatabase::addApplicationFont(SourceFonts() + "/" + name + ".ttf") >= 0;
            return all;
        }();
        QVERIFY(added);
        QVERIFY(QFontDatabase::families().contains(slot));
        const QFont font(slot, 40);
        // QFontInfo gives the family actually used, which would differ if Qt fell back to another
        // font.
        QCOMPARE(QFontInfo(font).family(), slot);
        const QRawFont fromFile(SourceFonts() + "/" + slot + ".ttf", 40);
        QVERIFY(fromFile.isValid());
        // The font Qt resolves must be the slot's own file, not another file that shares the
        // family name.
        QCOMPARE(NameTable(QRawFont::fromFont(font)), NameTable(fromFile));
    }

    void theInstallerFolderIsTheFontFolder() {
        // The installer folder is the Liramond link in the source resources, and it must resolve
        // to appFonts.
        const QFileInfo link(SourceResources() + "/Liramond");
        QVERIFY(link.isSymLink());
        QCOMPARE(link.symLinkTarget(), QFileInfo(SourceFonts()).canonicalFilePath());
        // Relative, so that the bundle works wherever it is copied.
        char target[256] = {};
        QVERIFY(::readlink(qPrintable(link.filePath()), target, sizeof target - 1) > 0);
        QCOMPARE(QString::fromUtf8(target), QStringLiteral("appFonts"));
        // The built bundle's copy must reach every slot's font.
        const QFileInfo built(TestEnvironment::BundleDir() + "/Resources/Liramond");
        for (const QString& slot : kSlots)
            QVERIFY2(QFileInfo(built.filePath() + "/" + slot + ".ttf").isReadable(),
                     qPrintable(slot));
    }

    // Each font travels with its copyright notice and licence, in every copy of the folder.
    void theFontFolderCarriesNoticeAndLicences() {
        // Each font's entry in the notice starts with a line holding only its file name and runs
        // to the next blank line.
        const QString notice = QString::fromUtf8(ReadFile(SourceFonts() + "/NOTICE.txt"));
        const QStringList licences = {"OFL.txt", "OFL-1.0.txt", "GUST-FONT-LICENSE.txt"};
        for (const QString& licence : licences)
            QVERIFY2(!ReadFile(SourceFonts() + "/" + licence).isEmpty(), qPrintable(licence));
        const QStringList fonts = QDir(SourceFonts()).entryList({"*.ttf"}, QDir::Files);
        // The folder must hold exactly one .ttf per slot.
        QCOMPARE(fonts.size(), kSlots.size());
        for (const QString& font : fonts) {
            const qsizetype at = notice.indexOf("\n" + font + "\n");
            QVERIFY2(at >= 0, qPrintable(font));
            // The entry runs from the match to the next blank line. For example, a match at 100
            // with the next blank line at 250 takes 150 characters. If no blank line follows,
            // indexOf gives -1, the length is negative and mid takes the rest of the text.
            const QString entry = notice.mid(at, notice.indexOf("\n\n", at + 1) - at);
            QVERIFY2(entry.contains("Copyright"), qPrintable(entry));
            const bool namesALicence =
                std::any_of(licences.begin(), licences.end(),
                            [&](const QString& l) { return entry.contains(l); });
            QVERIFY2(namesALicence, qPrintable(entry));
        }
    }

    // --- The pictures ----------------------------------------------------------------------

    void picturesHaveTheirSizeAndFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("specimen") << "canvashandwriting.png" << QByteArray("png")
                                  << QSize(700, 2400);
        // Each 2x picture is exactly twice its 1x size in both directions.
        QTest::newRow("specimen 2x")
            << "canvashandwriting@2x.png" << QByteArray("png") << QSize(1400, 4800);
        // i1x has no extension, so Whole finds its format from the content alone.
        QTest::newRow("help icon") << "i1x" << QByteArray("png") << QSize(32, 45);
        QTest::newRow("help icon 2x") << "i1x@2x" << QByteArray("png") << QSize(64, 90);
        QTest::newRow("web brand") << "tessilonbutton.gif" << QByteArray("gif") << QSize(111, 34);
        QTest::newRow("web brand 2x")
            << "tessilonbutton@2x.gif" << QByteArray("gif") << QSize(222, 68);
    }
    void picturesHaveTheirSizeAndFormat() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        const QImage image = Whole(name, format);
        QCOMPARE(image.size(), size);
        // Drawn over the window as a backdrop: no transparent pixel may let garbage through.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        // Every pixel's alpha must be 255. A null image from Whole has already failed the size
        // check above.
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                QVERIFY2(qAlpha(argb.pixel(x, y)) == 255,
                         qPrintable(QString("%1,%2").arg(x).arg(y)));
    }

    void specimenHasTwelveInkedRows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ratio");
        QTest::newRow("1x") << "canvashandwriting.png" << 1;
        QTest::newRow("2x") << "canvashandwriting@2x.png" << 2;
    }
    // Twelve rows of 200 pixels: each light paper with ink on it, nothing spilling across rows.
    void specimenHasTwelveInkedRows() {
        QFETCH(QString, name);
        QFETCH(int, ratio);
        // RGB32 drops alpha, so pixel() gives only colour for the grey tests.
        const QImage image = Whole(name, "png").convertToFormat(QImage::Format_RGB32);
        // A row is 200 pixels at 1x and 400 at 2x, so the image is 2400 or 4800 pixels tall.
        const int rowHeight = 200 * ratio;
        QCOMPARE(image.height(), 12 * rowHeight);
        for (int row = 0; row < 12; ++row) {
            int ink = 0;
            for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y)
                for (int x = 0; x < image.width(); ++x)
                    ink += qGray(image.pixel(x, y)) < 96;
            // The threshold grows with the row's area: 2000 ink pixels at 1x, 8000 at 2x.
            QVERIFY2(ink > 2000 * ratio * ratio,
                     qPrintable(QString("row %1: %2 ink pixels").arg(row + 1).arg(ink)));
            // The pixel just inside each row's top-left corner must be light paper.
            QVERIFY(qGray(image.pixel(1, row * rowHeight + 1)) > 200);
            // Every pixel on each row's top line must be light, so no ink crosses from the row
            // above.
            for (int x = 0; x < image.width(); ++x) {
                QVERIFY(qGray(image.pixel(x, row * rowHeight)) > 150);
            }
        }
    }

    // The pictures for ratio 2 show the same as the others, only sharper.
    void picturesForRatioTwoMatchTheirOwnSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sharp");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("specimen") << "canvashandwriting.png"
                                  << "canvashandwriting@2x.png" << QByteArray("png");
        QTest::newRow("help icon") << "i1x"
                                   << "i1x@2x" << QByteArray("png");
        QTest::newRow("web brand") << "tessilonbutton.gif"
                                   << "tessilonbutton@2x.gif" << QByteArray("gif");
    }
    void picturesForRatioTwoMatchTheirOwnSize() {
        QFETCH(QString, name);
        QFETCH(QString, sharp);
        QFETCH(QByteArray, format);
        const QImage plain = Whole(name, format).convertToFormat(QImage::Format_RGB32);
        // The 2x picture is scaled smoothly down to the 1x size, then compared pixel for pixel.
        const QImage halved =
            Whole(sharp, format)
                .scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        qint64 difference = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                difference += qAbs(qGray(plain.pixel(x, y)) - qGray(halved.pixel(x, y)));
        // Anti-aliasing differs at the edges of every stroke; a shifted or other drawing differs
        // everywhere.
        const double mean = double(difference) / (plain.width() * plain.height());
        QVERIFY2(mean < 12, qPrintable(QString::number(mean)));
    }

    void helpIconKeepsItsLabelAreaPlain_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ratio");
        QTest::newRow("1x") << "i1x" << 1;
        QTest::newRow("2x") << "i1x@2x" << 2;
    }
    // The label "Help" lies over the icon from y 27 down, on the window's grey.
    void helpIconKeepsItsLabelAreaPlain() {
        QFETCH(QString, name);
        QFETCH(int, ratio);
        // Above 27 pixels at 1x (54 at 2x), more than 100 pixels (400 at 2x) must differ from the
        // grey 226, 226, 226. Below that line, every pixel must be exactly that grey.
        const QImage icon = Whole(name, "png").convertToFormat(QImage::Format_RGB32);
        int symbol = 0;
        for (int y = 0; y < 27 * ratio; ++y)
            for (int x = 0; x < icon.width(); ++x)
                symbol += icon.pixel(x, y) != qRgb(226, 226, 226);
        QVERIFY(symbol > 100 * ratio * ratio);
        for (int y = 27 * ratio; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                QCOMPARE(icon.pixel(x, y), qRgb(226, 226, 226));
    }

    // --- The installer script --------------------------------------------------------------

    void sesameIsExecutableInTheBundle() {
        // Both the committed script and the copy in the built bundle must be executable.
        QVERIFY(QFileInfo(Sesame()).isExecutable());
        QVERIFY(QFileInfo(TestEnvironment::BundleDir() + "/Resources/sesame.sh").isExecutable());
    }

    void sesameInstallsAFontThatOtherProgramsList_data() {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("dataHome"); // relative to the case's folder
        QTest::addColumn<bool>("relative");    // passed as a name in the working folder
        QTest::newRow("plain") << "Dorvessa"
                               << "Dorvessa.ttf"
                               << "share" << false;
        // The file and data home names hold blanks, quotes, command substitutions and a semicolon.
        // If any were run as shell code it would create a file named PWNED, which the test looks
        // for afterwards.
        QTest::newRow("blanks, quotes and substitutions")
            << "JorvanneBold"
            << "my 'font' \"$(touch PWNED)\" `touch PWNED` $HOME ;touch PWNED.ttf"
            << "data home $(touch PWNED) 'x'" << false;
        // Passed by its bare name from the working folder, the argument starts with "-" and must
        // still be taken as a file, not an option.
        QTest::newRow("leading dash") << "Elvask"
                                      << "-Elvask.ttf"
                                      << "share" << true;
    }
    void sesameInstallsAFontThatOtherProgramsList() {
        QFETCH(QString, slot);
        QFETCH(QString, fileName);
        QFETCH(QString, dataHome);
        QFETCH(bool, relative);
        // Each case gets its own folder under scratch. The source folder's name also holds a
        // substitution and quotes.
        QTemporaryDir root(scratch_.filePath("case-XXXXXX"));
        const QString source = root.filePath("source $(touch PWNED) \"dir\"");
        const QString data = root.filePath(dataHome);
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QFile::copy(SourceFonts() + "/" + slot + ".ttf", source + "/" + fileName));
        // The user's fontconfig cache, listed before installing so that new cache files can be
        // told apart from old ones.
        const QString cacheDir = TestEnvironment::Home() + "/.cache/fontconfig";
        const QStringList cachesBefore = Entries(cacheDir);

        const QProcessEnvironment env = WithVariable("XDG_DATA_HOME", data);
        // A relative row passes only the file name; Run starts the script in source either way.
        const QString argument = relative ? fileName : source + "/" + fileName;
        const Result install = Run(Sesame(), {argument}, env, source);
        QVERIFY2(install.code == 0, qPrintable(install.err));

        const QString installed = data + "/fonts/" + fileName;
        // The fonts folder must hold exactly the installed file and nothing else.
        QCOMPARE(Entries(data + "/fonts"), QStringList{fileName});
        QCOMPARE(ReadFile(installed), ReadFile(SourceFonts() + "/" + slot + ".ttf"));
        // The folder's cache was refreshed. fc-cache also drops the caches of folders that
        // are gone, so count only the new ones.
        const QStringList cachesAfter = Entries(cacheDir);
        QVERIFY(std::any_of(cachesAfter.begin(), cachesAfter.end(),
                            [&](const QString& cache) { return !cachesBefore.contains(cache); }));
        // No PWNED file may appear in the case folder, the test's current folder or the test home.
        QVERIFY(FilesNamed(root.path(), "PWNED").isEmpty());
        QVERIFY(FilesNamed(QDir::currentPath(), "PWNED").isEmpty());
        QVERIFY(FilesNamed(TestEnvironment::Home(), "PWNED").isEmpty());

        // Another program, as the user's session starts it, lists the font from there.
        const Result list = Run("fc-list", {"--format", "%{file}|%{family}\n"}, env);
        QCOMPARE(list.code, 0);
        bool listed = false;
        for (const QString& line : list.out.split('\n'))
            listed |=
                line.startsWith(installed + "|") && line.section('|', 1).split(',').contains(slot);
        QVERIFY2(listed, qPrintable(installed));

        // Installing again replaces the file and leaves nothing else behind.
        QCOMPARE(Run(Sesame(), {argument}, env, source).code, 0);
        QCOMPARE(Entries(data + "/fonts"), QStringList{fileName});
    }

    void sesameRefusesWhatItCannotInstall_data() {
        QTest::addColumn<QStringList>("args"); // %S is the folder of prepared files
        QTest::addColumn<bool>("fontsFolderIsAFile");
        QTest::newRow("no argument") << QStringList{} << false;
        QTest::newRow("two arguments") << QStringList{"%S/Galvire.ttf", "%S/Galvire.ttf"} << false;
        QTest::newRow("empty argument") << QStringList{""} << false;
        QTest::newRow("missing file") << QStringList{"%S/Missing.ttf"} << false;
        QTest::newRow("text file") << QStringList{"%S/notes.ttf"} << false;
        QTest::newRow("truncated font") << QStringList{"%S/Broken.ttf"} << false;
        QTest::newRow("a folder") << QStringList{"%S"} << false;
        QTest::newRow("unreadable font") << QStringList{"%S/Locked.ttf"} << false;
        QTest::newRow("font folder cannot be made") << QStringList{"%S/Galvire.ttf"} << true;
    }
    void sesameRefusesWhatItCannotInstall() {
        QFETCH(QStringList, args);
        QFETCH(bool, fontsFolderIsAFile);
        // As root the locked file is still readable, so that row's refusal cannot happen.
        if (QString(QTest::currentDataTag()) == "unreadable font" && ::geteuid() == 0)
            QSKIP("root reads every file");
        QTemporaryDir root(scratch_.filePath("case-XXXXXX"));
        const QString source = root.filePath("in");
        const QString data = root.filePath("share");
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(data));
        const QByteArray font = ReadFile(SourceFonts() + "/Galvire.ttf");
        const auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(source + "/" + name);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write("Galvire.ttf", font));
        QVERIFY(write("notes.ttf", "Not a font, only a note.\n"));
        // The first 300 bytes of a real font, a truncated file.
        QVERIFY(write("Broken.ttf", font.left(300)));
        QVERIFY(write("Locked.ttf", font));
        // Leaves only the owner's write permission, so the file cannot be read.
        QVERIFY(QFile::setPermissions(source + "/Locked.ttf", QFile::WriteOwner));
        if (fontsFolderIsAFile)
            QVERIFY(write("../share/fonts", "in the way"));
        for (QString& arg : args)
            arg.replace("%S", source);

        const Result result = Run(Sesame(), args, WithVariable("XDG_DATA_HOME", data), source);
        // The script must end with a positive status and say why on stderr; a run that does not
        // finish gives -1 and fails too.
        QVERIFY(result.code > 0);
        QVERIFY(!result.err.trimmed().isEmpty());
        // Either way nothing may be installed, and the blocking file is left as it was.
        if (fontsFolderIsAFile)
            QCOMPARE(ReadFile(data + "/fonts"), QByteArray("in the way"));
        else
            QVERIFY(Entries(data + "/fonts").isEmpty());
    }

    // A different font of the same name that the user already has is not overwritten.
    void sesameKeepsAnotherFontOfTheSameName() {
        QTemporaryDir root(scratch_.filePath("case-XXXXXX"));
        const QString data = root.filePath("share");
        QVERIFY(QDir().mkpath(data + "/fonts"));
        // Brisvane's bytes stored under Galvire's name, so the names match but the fonts differ.
        const QByteArray theirs = ReadFile(SourceFonts() + "/Brisvane.ttf");
        QFile existing(data + "/fonts/Galvire.ttf");
        QVERIFY(existing.open(QIODevice::WriteOnly));
        QCOMPARE(existing.write(theirs), theirs.size());
        existing.close();

        const Result result = Run(Sesame(), {SourceFonts() + "/Galvire.ttf"},
                                  WithVariable("XDG_DATA_HOME", data), root.path());
        QVERIFY(result.code > 0);
        // The script must refuse, say the file is "left as it is", and add nothing beside it.
        QVERIFY2(result.err.contains("left as it is"), qPrintable(result.err));
        QCOMPARE(ReadFile(data + "/fonts/Galvire.ttf"), theirs);
        QCOMPARE(Entries(data + "/fonts"), QStringList{"Galvire.ttf"});
    }
};

LIRAMOND_TEST_MAIN(ResourcesTest)
#include "tst_resources.moc"
