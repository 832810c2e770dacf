/*
 * Drives the help window through the running program. It checks the window's layout, its keys for
 * closing, the reuse of an open window, its placement on a 1366x768 screen, the addresses passed
 * to URL handlers, link following, and what HTMLViewer may read. UrlCatcher handles http, https
 * and mailto, so every address passed on is recorded instead of opened. CopiedBundle points the
 * executable path at a temporary copy of Resources holding generated pages. cleanup closes any
 * open Manual and points the executable path back at the built bundle, so every test builds its
 * window anew.
 */
#include "fonts/Play.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "framework/SystemLog.h"
#include "help/Manual.h"
#include "help/WebAddresses.h"
#include "shell/MainMenuBar.h"
#include "tests/fixture/TestEnvironment.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDirIterator>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>
#include <sys/stat.h>

// Stands in for the user's browser and mail program.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls the slot named "Open" with the address, by the name given to
    // setUrlHandler.
    void Open(const QUrl& url) { urls << url; }
};

// A laptop's screen, on which the help window is taller than fits below 200.
static const bool kLaptopScreen = qputenv("LIRAMOND_TEST_SCREEN", "1366x768");

namespace {
const QStringList kWebSchemes = {QStringLiteral("http"), QStringLiteral("https"),
                                 QStringLiteral("mailto")};

// QVERIFY2 here returns only from this helper. The failure is still recorded, but the calling test
// goes on.
void WriteFile(const QString& path, const QString& text) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(text.toUtf8());
}

// The 150 filler lines make the page taller than the view, so it can scroll, and the "end" anchor
// comes after them. The title differs between the first and second edition, so a test can tell
// which page is shown.
QString ManualPage(const QString& title) {
    QString filler;
    for (int line = 0; line < 150; ++line)
        filler += QStringLiteral("<p>Line %1 of the manual.</p>\n").arg(line);
    // Plain literals: moc misreads raw strings that hold a '#'.
    return QStringLiteral("<html><body>\n<h1>%1</h1>\n"
                          "<p><a href=\"page2.html\">Second page</a></p>\n"
                          "<p><a href=\"#end\">To the end</a></p>\n"
                          "<p><a href=\"http://www.example.org/fonts\">Web page</a></p>\n"
                          "<p><a href=\"https://secure.example.org/\">Secure page</a></p>\n"
                          "<p><a href=\"mailto:help@example.org\">Mail us</a></p>\n"
                          "%2<p><a name=\"end\"></a>The end.</p>\n</body></html>\n")
        .arg(title, filler);
}

// A copy of the built bundle's resources, with test pages in place of the manual.
class CopiedBundle {
public:
    // Every file under the built Resources is copied, keeping its subfolders. For example, source
    // + "/pictures/a.gif" becomes Resources() + "/pictures/a.gif", because mid() removes the
    // source prefix.
    explicit CopiedBundle(bool withManual) {
        const QString source = TestEnvironment::BundleDir() + QStringLiteral("/Resources");
        QDirIterator entries(source, QDir::Files | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString from = entries.next();
            const QString to = Resources() + from.mid(source.size());
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(from, to);
        }
        // The copied manual is always removed, so without withManual there is no index.html.
        QFile::remove(Resources() + QStringLiteral("/index.html"));
        if (withManual) {
            WriteFile(Resources() + QStringLiteral("/index.html"),
                      ManualPage(QStringLiteral("First edition")));
            WriteFile(Resources() + QStringLiteral("/page2.html"),
                      QStringLiteral("<html><body><p>Second page text.</p></body></html>"));
        }
        // The executable path now lies inside the temporary folder. The tests then expect the view
        // to load its pages from this copy, as Page() gives them.
        Runtime::SetExecutablePath(m_dir.filePath(QStringLiteral("bin/liramond")));
    }
    QString Resources() const { return m_dir.filePath(QStringLiteral("Resources")); }
    QUrl Page(const QString& name) const { return QUrl::fromLocalFile(Resources() + '/' + name); }

private:
    // QTemporaryDir deletes the folder when the bundle is destroyed. cleanup points the executable
    // path back afterwards.
    QTemporaryDir m_dir;
};

// What the Window menu's "Manual" does.
Manual& ShowManual() {
    Manual& manual = Manual::Instance();
    manual.Show();
    return manual;
}

// Clicks the link whose text is given, where the view shows it.
void ClickLink(HTMLViewer& view, const QString& text) {
    // The click lands in the middle of the found text, not at its edge. For example, a match from
    // 40 to 50 gives position 45.
    QTextCursor found = view.document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    QTextCursor middle(view.document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    view.ensureCursorVisible();
    const QPoint at = view.cursorRect(middle).center();
    // If the point is outside the viewport, the test fails here instead of clicking something
    // else.
    QVERIFY(view.viewport()->rect().contains(at));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
}

// What the view shows in place of a picture it may not read.
QImage TransparentPixel() {
    // A 1x1 image filled with transparent ARGB. It is compared by value against what loadResource
    // returns.
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(Qt::transparent);
    return pixel;
}

// Records every dialog shown while it lives, and closes it.
class DialogsShown : public QObject {
public:
    // The filter sits on the application, so it sees the Show event of every widget.
    DialogsShown() { qApp->installEventFilter(this); }
    ~DialogsShown() override { qApp->removeEventFilter(this); }
    QStringList titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                titles << dialog->windowTitle();
                // The reject is queued, so it runs after showing has finished. Any modal loop then
                // ends normally.
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
            }
        // Returning false lets every event go on as usual.
        return false;
    }
};

// The window, opened or placed again as the user does: a click on the main window's help icon
// or a row of the specimen.
Window& PlaceAsTheUserDoes(const QString& window) {
    // "help" clicks the main window's CvsInfo at (10, 10). Any other name clicks Canvas1 at (350,
    // 100) and returns Play.
    Window1& main = Window1::Instance();
    if (window == QLatin1String("help")) {
        QTest::mouseClick(&main.CvsInfo(), Qt::LeftButton, {}, QPoint(10, 10));
        return Manual::Instance();
    }
    QTest::mouseClick(&main.Canvas1(), Qt::LeftButton, {}, QPoint(350, 100));
    return Play::Instance();
}

void TriggerMenuItem(const QString& name) {
    // A missing item fails the check and returns before the action is used.
    MenuItem* item = MainMenuBar::Instance().Lookup(name);
    QVERIFY2(item, qPrintable(name));
    item->Action()->trigger();
}
} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
    UrlCatcher m_browser;

private slots:
    // The handlers stay registered for the whole run. m_browser is a member, so it outlives them.
    void initTestCase() {
        TestEnvironment::StartProgram();
        for (const QString& scheme : kWebSchemes)
            QDesktopServices::setUrlHandler(scheme, &m_browser, "Open");
    }
    // Cleared before every test, so each test sees only the addresses it caused.
    void init() { m_browser.urls.clear(); }
    void cleanup() {
        TestEnvironment::CloseOpenWindow<Manual>();
        Runtime::SetExecutablePath(TestEnvironment::BundleDir() + QStringLiteral("/bin/liramond"));
    }
    void cleanupTestCase() {
        // The handlers are removed before the test object, and with it m_browser, is destroyed.
        for (const QString& scheme : kWebSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    void showsItsDesignAndKeepsItWhenResized() {
        Manual& manual = ShowManual();
        QVERIFY(manual.isVisible());
        QCOMPARE(manual.windowTitle(), QStringLiteral("Liramond Help/Manual"));
        // The content area has the designed size of 778 by 602.
        QCOMPARE(manual.Content()->size(), QSize(778, 602));
        QCOMPARE(manual.Content()->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(manual.Content()->minimumSize(), QSize(64, 64));
        QCOMPARE(manual.Content()->maximumSize(), QSize(32000, 32000));
        const Qt::WindowFlags flags = manual.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

        // The order matters: the list is compared index by index with Controls().
        const QList<std::pair<QString, QRect>> design = {
            {QStringLiteral("Canvas1"), QRect(325, 14, 111, 34)},
            {QStringLiteral("PushButton1"), QRect(35, 562, 80, 20)},
            {QStringLiteral("Label2"), QRect(296, 49, 185, 47)},
            {QStringLiteral("PushButton2"), QRect(567, 562, 191, 20)},
            {QStringLiteral("Webviewer"), QRect(35, 108, 708, 418)},
            {QStringLiteral("PbContact"), QRect(308, 562, 163, 20)},
        };
        const auto checkPlaces = [&] {
            QCOMPARE(manual.Controls().size(), design.size());
            for (int i = 0; i < design.size(); ++i) {
                QCOMPARE(manual.Controls()[i]->Name(), design[i].first);
                QCOMPARE(manual.Controls()[i]->Widget().geometry(), design[i].second);
            }
        };
        checkPlaces();
        QCOMPARE(manual.PushButton1().Caption(), QStringLiteral("OK"));
        QVERIFY(manual.PushButton1().isDefault());
        QCOMPARE(manual.PushButton2().Caption(), QStringLiteral("Visit our web site"));
        QVERIFY(!manual.PushButton2().isDefault());
        QCOMPARE(manual.PbContact().Caption(), QStringLiteral("Contact Support"));
        QVERIFY(!manual.PbContact().isDefault());
        // Lines end with '\r', so the split gives one more part than there are lines. For example,
        // "a\rb\r" gives "a", "b" and "".
        const QStringList address = manual.Label2().Value().split('\r');
        QCOMPARE(address.size(), 3); // two lines, each ended by a carriage return
        QVERIFY(!address[0].isEmpty() && !address[1].isEmpty() && address[2].isEmpty());
        QVERIFY(address[0].contains(QStringLiteral("Tessilon")));
        QVERIFY(manual.Label2().alignment().testFlag(Qt::AlignHCenter));
        QVERIFY(manual.Canvas1().Backdrop());

        // At sizes smaller than, equal to and larger than the design, no control moves.
        for (const QSize size : {QSize(64, 64), QSize(300, 200), QSize(1600, 1200)}) {
            manual.resize(size);
            QCoreApplication::processEvents();
            checkPlaces();
        }
    }

    // Return and Escape each close the help window, wherever the focus is in it.
    void returnAndEscapeClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("focusOnTheView");
        for (const bool view : {true, false}) {
            const char* where = view ? "the manual" : "a button";
            // The key is stored as an int and turned back into a Qt::Key when sent.
            QTest::addRow("Return in %s", where) << int(Qt::Key_Return) << view;
            QTest::addRow("Escape in %s", where) << int(Qt::Key_Escape) << view;
        }
    }
    void returnAndEscapeClose() {
        QFETCH(int, key);
        QFETCH(bool, focusOnTheView);
        // The QPointer becomes null once the window is deleted.
        QPointer<Manual> manual = &ShowManual();
        manual->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(manual));
        QWidget* focus =
            focusOnTheView ? static_cast<QWidget*>(&manual->Webviewer()) : &manual->PbContact();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key(key));
        // Posted deferred deletes are delivered here, so a window closed by the key is really gone
        // before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!manual);
        QCOMPARE(TestEnvironment::VisibleWindows<Manual>(), 0);
        // Return on a focused button does not click a button that passes on an address.
        QVERIFY(m_browser.urls.isEmpty());
    }

    void brandPictureTakesNoClickAndNoFocus() {
        Manual& manual = ShowManual();
        manual.PushButton1().setFocus();
        // The click on the picture must neither take focus from OK nor close the window nor pass
        // on an address.
        QTest::mouseClick(&manual.Canvas1(), Qt::LeftButton);
        QCOMPARE(manual.Canvas1().focusPolicy(), Qt::NoFocus);
        QVERIFY(!manual.Canvas1().hasFocus());
        QVERIFY(m_browser.urls.isEmpty());
        QCOMPARE(TestEnvironment::VisibleWindows<Manual>(), 1);
    }

    void loadsTheBundlesManual() {
        Manual& manual = ShowManual();
        // No CopiedBundle is made here, so the page comes from the built bundle's Resources.
        QCOMPARE(manual.Webviewer().source(),
                 QUrl::fromLocalFile(TestEnvironment::BundleDir() +
                                     QStringLiteral("/Resources/index.html")));
        QVERIFY(!manual.Webviewer().toPlainText().trimmed().isEmpty());
    }

    void showingAgainKeepsTheOpenWindowAndItsPage() {
        CopiedBundle bundle(true);
        QPointer<Manual> first = &ShowManual();
        HTMLViewer& view = first->Webviewer();
        QCOMPARE(view.source(), bundle.Page(QStringLiteral("index.html")));
        QVERIFY(view.toPlainText().contains(QStringLiteral("First edition")));
        QScrollBar* scroll = view.verticalScrollBar();
        // The filler makes the page scrollable; it is scrolled halfway so a reload would show as a
        // reset.
        QVERIFY(scroll->maximum() > 0);
        scroll->setValue(scroll->maximum() / 2);
        const int scrolled = scroll->value();
        // The file on disk changes, but the open window must keep showing the first edition.
        WriteFile(bundle.Resources() + QStringLiteral("/index.html"),
                  ManualPage(QStringLiteral("Second edition")));

        // A second choice shows the same window, neither reloaded nor scrolled back.
        QCOMPARE(&ShowManual(), first.data());
        QCOMPARE(TestEnvironment::VisibleWindows<Manual>(), 1);
        QCOMPARE(scroll->value(), scrolled);
        QVERIFY(view.toPlainText().contains(QStringLiteral("First edition")));

        // After OK, the next choice builds a new window that reads the manual again.
        QTest::mouseClick(&first->PushButton1(), Qt::LeftButton);
        // OK closes the window. Delivering the deferred deletes lets QPointer show that it was
        // deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(TestEnvironment::VisibleWindows<Manual>(), 0);
        Manual& second = ShowManual();
        QVERIFY(second.Webviewer().toPlainText().contains(QStringLiteral("Second edition")));
        // A new window starts at the top of the page.
        QCOMPARE(second.Webviewer().verticalScrollBar()->value(), 0);
    }

    void opensWithoutTheManualAndSaysNothing() {
        CopiedBundle bundle(false);
        const TestEnvironment::CapturedLog logged;
        // Any dialog is recorded and rejected, so none can block the test or go unnoticed.
        const DialogsShown dialogs;

        Manual& manual = ShowManual();
        // Shown, painted, and every event it posted on the way handled.
        QVERIFY(QTest::qWaitForWindowExposed(&manual));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.titles, QStringList());
        QVERIFY(logged.Entries().isEmpty());
        QVERIFY(manual.isVisible());
        QVERIFY(manual.Canvas1().Backdrop());
        QVERIFY(!manual.Label2().text().isEmpty());
        for (PushButton* button :
             {&manual.PushButton1(), &manual.PushButton2(), &manual.PbContact()})
            QVERIFY(button->isVisible());
        // The view says the page is missing instead of staying blank.
        QVERIFY(manual.Webviewer().toPlainText().contains(bundle.Resources() +
                                                          QStringLiteral("/index.html")));
    }

    // At 200, 200 where the window fits; otherwise moved up and left just enough for all of it,
    // frame and buttons included, to be on the screen; never smaller. A window already open,
    // moved elsewhere, goes where a new one goes.
    void placedToFitTheScreen_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("alreadyOpen");
        for (const char* window : {"help", "trial"}) {
            QTest::addRow("%s, new", window) << window << false;
            QTest::addRow("%s, already open", window) << window << true;
        }
    }
    void placedToFitTheScreen() {
        QFETCH(QString, window);
        QFETCH(bool, alreadyOpen);
        const auto closeBoth = qScopeGuard([] {
            TestEnvironment::CloseOpenWindow<Manual>();
            TestEnvironment::CloseOpenWindow<Play>();
        });
        // The screen size set through the environment variable.
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
        if (alreadyOpen) {
            Window& open = PlaceAsTheUserDoes(window);
            // The open window is moved away first, so showing it again must move it back.
            open.setGeometry(QRect(QPoint(420, 50), open.size()));
            QCoreApplication::processEvents();
        }

        Window& placed = PlaceAsTheUserDoes(window);
        QVERIFY(QTest::qWaitForWindowExposed(&placed));
        // The help window's designed content is 778 by 602; the other window's is 600 by 400.
        const QSize designed = window == QLatin1String("help") ? QSize(778, 602) : QSize(600, 400);
        QCOMPARE(placed.Content()->size(), designed);
        const QRect screen = placed.screen()->availableGeometry();
        const QRect frame = placed.frameGeometry();
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())));
        // Both windows fit across the 1366-pixel width, so their left side stays at 200.
        QCOMPARE(placed.Left(), 200);
        QCOMPARE(placed.geometry().x(), 200);
        if (window == QLatin1String("help")) {
            // Only the help window is too tall. It rises just until the frame's bottom meets the
            // screen's bottom.
            QCOMPARE(frame.bottom(), screen.bottom()); // up no more than needed
            for (QWidget* button : placed.findChildren<PushButton*>())
                QVERIFY(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
        } else {
            QCOMPARE(placed.Top(), 200);
        }
    }

    void fitWithin_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("placed");
        // For each row, the window is moved just enough to fit. "too low": 198 + 627 = 825, which
        // is 57 past 768, so y becomes 141. "too far right": 900 + 600 = 1500, so x becomes 1366 -
        // 600 = 766. "both" moves x to 766 and y to 768 - 400 = 368.
        const QRect laptop(0, 0, 1366, 768);
        QTest::newRow("fits") << QRect(200, 200, 604, 423) << laptop << QPoint(200, 200);
        QTest::newRow("too low") << QRect(198, 198, 782, 627) << laptop << QPoint(198, 141);
        QTest::newRow("too far right") << QRect(900, 100, 600, 400) << laptop << QPoint(766, 100);
        QTest::newRow("both") << QRect(1000, 600, 600, 400) << laptop << QPoint(766, 368);
        // A frame larger than the area goes to the area's top-left corner.
        QTest::newRow("larger than the screen")
            << QRect(200, 200, 1500, 900) << laptop << QPoint(0, 0);
        // The area starts at 27, but moving up to 141 already fits, so the panel changes nothing.
        QTest::newRow("under a top panel")
            << QRect(200, 200, 782, 627) << QRect(0, 27, 1366, 741) << QPoint(200, 141);
        // A frame starting left of the area moves right to the area's left edge at 1366.
        QTest::newRow("second screen, left of it")
            << QRect(1300, 200, 600, 400) << QRect(1366, 0, 1024, 768) << QPoint(1366, 200);
    }
    void fitWithin() {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QPoint, placed);
        QCOMPARE(Window::FitWithin(frame, area), placed);
    }

    void webButtonsHandOverTheirAddresses() {
        Manual& manual = ShowManual();
        QTest::mouseClick(&manual.PushButton2(), Qt::LeftButton);
        QTest::mouseClick(&manual.PbContact(), Qt::LeftButton);
        // The addresses are recorded in click order: the web site first, then the support form.
        QCOMPARE(m_browser.urls.size(), 2);
        QVERIFY2(manual.isVisible(), "the web buttons leave the window open");

        const QUrl site = m_browser.urls[0];
        // The constants must match exactly in encoded form, not only after parsing.
        QCOMPARE(site.toString(QUrl::FullyEncoded), QString::fromLatin1(WebAddresses::WebSite));
        QCOMPARE(site.scheme(), QStringLiteral("http"));
        QVERIFY(!site.host().isEmpty());
        QVERIFY(site.path().isEmpty() && !site.hasQuery() && !site.hasFragment());

        const QUrl form = m_browser.urls[1];
        QCOMPARE(form.toString(QUrl::FullyEncoded), QString::fromLatin1(WebAddresses::SupportForm));
        QCOMPARE(form.scheme(), QStringLiteral("http"));
        QVERIFY(!form.host().isEmpty());
        QCOMPARE(form.path(), QStringLiteral("/cgi-bin/m/mail.cgi/"));
        // queryItems keeps the order, so the list comparison also checks the order of the
        // parameters.
        const QList<std::pair<QString, QString>> query =
            QUrlQuery(form).queryItems(QUrl::FullyDecoded);
        const QList<std::pair<QString, QString>> expected = {
            {QStringLiteral("subject"), QStringLiteral("Liramond support")},
            {QStringLiteral("title"), QStringLiteral("Liramond")},
            {QStringLiteral("return"), site.toString()},
        };
        QCOMPARE(query, expected);
    }

    // With no program for the address, the window stays as it was and the program's log says so.
    void anAddressNothingOpensIsLogged() {
        // With no http handler, nothing is left to open the address. The guard registers m_browser
        // again however the test ends.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        const auto handBack = qScopeGuard([this] {
            QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "Open");
        });
        Manual& manual = ShowManual();
        // The warning is required; QTest fails the test if it does not arrive.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("No application opened \"%1\"")
                                            .arg(QString::fromLatin1(WebAddresses::WebSite))));
        QTest::mouseClick(&manual.PushButton2(), Qt::LeftButton);
        QVERIFY(m_browser.urls.isEmpty());
        QVERIFY(manual.isVisible());
    }

    void followsLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("outside"); // the address handed to the browser, if any
        QTest::addColumn<QString>("page");    // the page the view shows afterwards
        // Pages and anchors of the manual open in the view. Web and mail addresses go to the
        // handler while the view stays on index.html.
        QTest::newRow("another page of the manual") << "Second page" << QString() << "page2.html";
        QTest::newRow("a place in the same page") << "To the end" << QString() << "index.html";
        QTest::newRow("web page") << "Web page"
                                  << "http://www.example.org/fonts"
                                  << "index.html";
        QTest::newRow("secure web page") << "Secure page"
                                         << "https://secure.example.org/"
                                         << "index.html";
        QTest::newRow("mail address") << "Mail us"
                                      << "mailto:help@example.org"
                                      << "index.html";
    }
    void followsLinks() {
        QFETCH(QString, link);
        QFETCH(QString, outside);
        QFETCH(QString, page);
        CopiedBundle bundle(true);
        HTMLViewer& view = ShowManual().Webviewer();
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));

        ClickLink(view, link);

        QCOMPARE(m_browser.urls, outside.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(outside)});
        // The fragment is removed, because following "#end" adds it to the source.
        QCOMPARE(view.source().adjusted(QUrl::RemoveFragment), bundle.Page(page));
        if (page == QLatin1String("page2.html"))
            QVERIFY(view.toPlainText().contains(QStringLiteral("Second page text.")));
        // A positive scroll value shows the view jumped to the anchor far below.
        if (link == QLatin1String("To the end"))
            QVERIFY(view.verticalScrollBar()->value() > 0);
    }

    // The view reads only regular files inside the bundle's Resources folder, each of bounded
    // size: any other local page says in one line that it cannot be opened, read or not.
    void readsOnlyTheBundlesPages_data() {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("opened"); // the file named in the page shown, or empty
        QTest::addColumn<QString>("shows");  // text the page shows when it may be read
        // Sixteen "../" climb past the root whatever the temporary folder's depth, since ".." at
        // the root stays at the root.
        const QString up = QStringLiteral("../").repeated(16);
        QTest::newRow("a device") << "file:///dev/zero"
                                  << "/dev/zero" << QString();
        QTest::newRow("a device by its path") << "/dev/zero"
                                              << "/dev/zero" << QString();
        QTest::newRow("up and out") << up + "etc/passwd"
                                    << "/etc/passwd" << QString();
        QTest::newRow("a file elsewhere") << "file:///etc/passwd"
                                          << "/etc/passwd" << QString();
        // A link inside Resources that points outside. The message names the link's own path, not
        // its target.
        QTest::newRow("a link out of the bundle") << "outside.html"
                                                  << "RESOURCES/outside.html" << QString();
        QTest::newRow("a pipe") << "pipe.html"
                                << "RESOURCES/pipe.html" << QString();
        QTest::newRow("a missing page") << "missing.html"
                                        << "RESOURCES/missing.html" << QString();
        QTest::newRow("a page too large") << "large.html"
                                          << "RESOURCES/large.html" << QString();
        QTest::newRow("a folder") << "appFonts"
                                  << "RESOURCES/appFonts" << QString();
        // A link inside Resources that points at another page inside it may be read.
        QTest::newRow("a link inside the bundle")
            << "linked.html" << QString() << "Second page text.";
        QTest::newRow("down and back up")
            << "appFonts/../page2.html" << QString() << "Second page text.";
    }
    void readsOnlyTheBundlesPages() {
        QFETCH(QString, href);
        QFETCH(QString, opened);
        QFETCH(QString, shows);
        CopiedBundle bundle(true);
        const QString resources = bundle.Resources();
        // The fixtures are made before the page is written. Each one is a different way a local
        // address could lead outside the allowed files.
        QVERIFY(QFile::link(QStringLiteral("/etc/passwd"), resources + "/outside.html"));
        QVERIFY(QFile::link(resources + "/page2.html", resources + "/linked.html"));
        QCOMPARE(::mkfifo(QFile::encodeName(resources + "/pipe.html").constData(), 0600), 0);
        QFile large(resources + "/large.html");
        QVERIFY(large.open(QIODevice::WriteOnly));
        // One byte over the limit.
        QVERIFY(large.resize(HTMLViewer::MaximumFileSize + 1)); // sparse: takes no room
        large.close();
        // The same href is used both as a link and as an image source, escaped for HTML.
        WriteFile(resources + "/index.html",
                  QStringLiteral("<html><body><p><a href=\"%1\">Hostile link</a></p>"
                                 "<p><img src=\"%1\"></p></body></html>")
                      .arg(href.toHtmlEscaped()));
        HTMLViewer& view = ShowManual().Webviewer();
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));

        ClickLink(view, QStringLiteral("Hostile link"));

        if (opened.isEmpty()) {
            QVERIFY2(view.toPlainText().contains(shows), qPrintable(view.toPlainText()));
        } else {
            // RESOURCES in the data stands for this copy's Resources folder, which is known only
            // here.
            const QString path = QString(opened).replace(QStringLiteral("RESOURCES"), resources);
            // The whole text of the page is this one line.
            QCOMPARE(view.toPlainText(), QStringLiteral("The page %1 cannot be opened.").arg(path));
            // As a picture it is not read either.
            const QUrl page = bundle.Page(QStringLiteral("index.html"));
            // Going back to the index makes the relative href resolve as it did in the page.
            view.setSource(page);
            QCOMPARE(view.source(), page);
            QCOMPARE(view.loadResource(QTextDocument::ImageResource, QUrl(href)).value<QImage>(),
                     TransparentPixel());
        }
        // No row passes anything on to a URL handler.
        QVERIFY(m_browser.urls.isEmpty());
    }

    // A picture of the bundle shows; the page that shows it is read as it is.
    void showsTheBundlesPictures() {
        CopiedBundle bundle(true);
        QVERIFY(QDir().mkpath(bundle.Resources() + QStringLiteral("/pictures")));
        const QString picture = bundle.Resources() + QStringLiteral("/pictures/brand.gif");
        // The picture comes from the source tree; the copy puts it under Resources at a relative
        // path.
        QVERIFY(QFile::copy(
            QStringLiteral(LIRAMOND_SOURCE_DIR "/resources/pictures/tessilonbutton.gif"), picture));
        HTMLViewer& view = ShowManual().Webviewer();
        QFile file(picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Decoded directly from the file, so the view's result must match that image exactly.
        const QImage expected = QImage::fromData(file.readAll());
        QVERIFY(!expected.isNull());
        QCOMPARE(view.loadResource(QTextDocument::ImageResource,
                                   QUrl(QStringLiteral("pictures/brand.gif")))
                     .value<QImage>(),
                 expected);
    }

    void editCommandsReachTheViewThenItsOwnTextHandling() {
        CopiedBundle bundle(true);
        Manual& manual = ShowManual();
        HTMLViewer& view = manual.Webviewer();
        // The names the view itself handles, in this order.
        QCOMPARE(view.MenuHandlerNames(),
                 QStringList({QStringLiteral("EditClear"), QStringLiteral("EditCopy"),
                              QStringLiteral("EditCut"), QStringLiteral("EditPaste"),
                              QStringLiteral("EditSelectAll")}));
        QVERIFY(QTest::qWaitForWindowActive(&manual));
        view.setFocus();
        QVERIFY(view.hasFocus());

        // Handlers added after the view's own run only when those report "not handled".
        QStringList reached;
        for (const QString& name : {QStringLiteral("EditCopy"), QStringLiteral("EditSelectAll"),
                                    QStringLiteral("EditPaste"), QStringLiteral("EditUndo")})
            view.AddMenuHandler(name, [&reached, name] {
                reached << name;
                return false;
            });

        QTextCursor selection = view.document()->find(QStringLiteral("Line 7 of the manual."));
        view.setTextCursor(selection);
        // The clipboard is cleared, so stale text cannot make the copy check pass.
        QApplication::clipboard()->clear();
        TriggerMenuItem(QStringLiteral("EditCopy"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Line 7 of the manual."));

        TriggerMenuItem(QStringLiteral("EditSelectAll"));
        TriggerMenuItem(QStringLiteral("EditCopy"));
        // Select all followed by copy puts the view's whole plain text on the clipboard.
        QCOMPARE(QApplication::clipboard()->text(), view.toPlainText());

        // The manual is read-only: pasting changes nothing.
        const QString before = view.toPlainText();
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        TriggerMenuItem(QStringLiteral("EditPaste"));
        QCOMPARE(view.toPlainText(), before);

        // EditUndo is never triggered, so it is absent. Every other triggered command appears once
        // per trigger, in trigger order.
        QCOMPARE(reached, QStringList({QStringLiteral("EditCopy"), QStringLiteral("EditSelectAll"),
                                       QStringLiteral("EditCopy"), QStringLiteral("EditPaste")}));
    }
};

// The .moc include that follows provides the meta-object code for the Q_OBJECT classes defined in
// this file.
LIRAMOND_TEST_MAIN(HelpWindowTest)
#include "tst_help.moc"
