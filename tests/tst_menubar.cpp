/*
 * Qt Test checks of the application's single menu bar. They cover the sharing of that bar, how its
 * overflow button is drawn, the exact tree of items with captions, shortcuts and kinds, and which
 * items are enabled wherever a user can stand. Helpers in the anonymous namespace set up such a
 * place: Enter closes the trial and help windows, clears the clipboard, activates a window and
 * sets its focus, caret or selection. EnabledItems and OpenEditMenu then read the state from that
 * window's own QMenuBar. All slots share one running program and the system clipboard, so each
 * starts from Enter or the main window, and the quit slot must stay last.
 */
#include "fonts/Play.h"
#include "fonts/Window1.h"
#include "framework/Runtime.h"
#include "help/Manual.h"
#include "shell/App.h"
#include "shell/MainMenuBar.h"
#include "shell/MenuBarStyle.h"
#include "tests/fixture/TestEnvironment.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>

namespace {
enum class Kind { Item, Quit, Application };

// Gives the Kind the data rows expect; Quit is tested first, so an item matching both casts counts
// as Quit.
Kind KindOf(MenuItem* item) {
    if (dynamic_cast<QuitMenuItem*>(item))
        return Kind::Quit;
    if (dynamic_cast<ApplicationMenuItem*>(item))
        return Kind::Application;
    return Kind::Item;
}

// Where the user stands when looking at the menus.
enum class Context {
    MainWindow,
    TrialCaret,
    TrialSelection,
    TrialTyped,
    TrialEmpty,
    HelpNothingSelected,
    HelpSelection,
};

// Closes the trial and help windows that exist, then delivers pending DeferredDelete events at
// once, so windows whose closing posted a deletion are gone before the caller goes on.
void CloseOtherWindows() {
    // The casts give the initializer list a single element type, Window*, since Play and Manual
    // are different classes.
    for (Window* window : {static_cast<Window*>(Window::FindInstance<Play>()),
                           static_cast<Window*>(Window::FindInstance<Manual>())})
        if (window)
            window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// On a failed wait it only warns, so a later comparison is what reports the problem.
Window& Activate(Window& window) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("the window did not become active");
    return window;
}

// Brings the user there, with the clipboard holding text or not; returns the window in front.
Window& Enter(Context context, bool clipboardText) {
    // Every context starts with no trial or help window and an empty clipboard, so no row inherits
    // state from the one before.
    CloseOtherWindows();
    QApplication::clipboard()->clear();
    Window1& main = Window1::Instance();
    if (context == Context::MainWindow) {
        Activate(main);
        // Focus goes to a push button, not a text control, matching the main-window row where no
        // Edit item is enabled.
        main.PbActivate().setFocus();
    } else if (context == Context::HelpNothingSelected || context == Context::HelpSelection) {
        Manual& help = Manual::Instance();
        help.Show();
        Activate(help);
        HTMLViewer& view = help.Webviewer();
        view.setFocus();
        QTextCursor cursor = view.textCursor();
        cursor.clearSelection();
        // For a selection, find returns a cursor selecting the word's first occurrence in the help
        // text; otherwise the cleared cursor leaves nothing selected.
        view.setTextCursor(context == Context::HelpSelection
                               ? view.document()->find(QStringLiteral("Liramond"))
                               : cursor);
    } else {
        // The click at (350, 100) on the font canvas brings up the trial window, which is then
        // fetched and activated.
        QTest::mouseClick(&main.Canvas1(), Qt::LeftButton, {}, QPoint(350, 100));
        Play& trial = Play::Instance();
        Activate(trial);
        TextArea& text = trial.TextArea1();
        text.setFocus();
        if (context == Context::TrialEmpty)
            text.SetValue(QString());
        // Caret at position 3. The selection row widens it to five characters; the typed row
        // inserts "ab" there, giving Undo something to revert.
        text.SetSelStart(3);
        if (context == Context::TrialSelection)
            text.SetSelLength(5);
        if (context == Context::TrialTyped)
            QTest::keyClicks(&text, QStringLiteral("ab"));
    }
    // Set only after the clear at the top, so rows that ask for clipboard text keep it.
    if (clipboardText)
        QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    // Returns whichever window is active now, the trial or help window for those contexts; the
    // cast expects that window to be a Window.
    return *qobject_cast<Window*>(QApplication::activeWindow());
}

// The items the window's own menu bar shows enabled.
QStringList EnabledItems(QWidget& window) {
    // Gathers the object names of enabled, non-separator items, menu by menu in bar order. Without
    // a menu bar it returns a marker list that fails any expected comparison.
    QStringList enabled;
    auto* view = window.findChild<QMenuBar*>();
    if (!view)
        return {QStringLiteral("no menu bar")};
    // Each top-level action of the bar is expected to carry a menu.
    for (QAction* title : view->actions())
        for (QAction* item : title->menu()->actions())
            if (!item->isSeparator() && item->isEnabled())
                enabled << item->objectName();
    return enabled;
}
// Opens the window's Edit menu as the user does: a click on its title, or Alt+E.
QMenu* OpenEditMenu(Window& window, bool byKeyboard) {
    auto* bar = window.findChild<QMenuBar*>();
    auto* edit = window.findChild<QMenu*>(QStringLiteral("EditMenu"));
    if (!bar || !edit)
        return nullptr;
    if (byKeyboard)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    else
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(edit->menuAction()).center());
    if (!QTest::qWaitFor([edit] { return edit->isVisible(); }))
        return nullptr;
    return edit;
}

// Clipboard text that counts how often it is read.
class CountedText : public QMimeData {
public:
    // mutable because retrieveData is const; each data request adds one.
    mutable int reads = 0;
    CountedText() { setText(QStringLiteral("on the clipboard")); }

protected:
    // Counts the request, then returns the base class's data, so the stored text still comes
    // through.
    QVariant retrieveData(const QString& type, QMetaType metaType) const override {
        ++reads;
        return QMimeData::retrieveData(type, metaType);
    }
};
} // namespace

// Lets Context serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Context)

class MenuBarTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::StartProgram(); }

    void oneMenuBarForTheApplicationAndTheMainWindow() {
        // Instance is called twice below and must yield the same bar, which App and the main
        // window also report.
        MainMenuBar& bar = MainMenuBar::Instance();
        QCOMPARE(&MainMenuBar::Instance(), &bar);
        QCOMPARE(App().GetMenuBar(), &bar);
        QCOMPARE(Window1::Instance().GetMenuBar(), &bar);
    }

    // The overflow button's picture is read late, yet it is the desktop style's own, and every
    // other part of the window is drawn by that style.
    void overflowButtonShowsTheStylesOwnPicture() {
        // The application style must be a MenuBarStyle wrapping a named base style; that name
        // builds an independent copy of the desktop style below.
        auto* style = dynamic_cast<MenuBarStyle*>(QApplication::style());
        QVERIFY(style);
        QVERIFY(style->baseStyle());
        QVERIFY(!style->baseStyle()->name().isEmpty());
        // A second start-up in the same process keeps the style the windows were polished with.
        MenuBarStyle::Install();
        QCOMPARE(QApplication::style(), style);
        auto* view = Window1::Instance().findChild<QMenuBar*>();
        QVERIFY(view);
        auto* overflow = view->findChild<QToolButton*>();
        QVERIFY(overflow);
        const QIcon shown = overflow->icon();
        QVERIFY(!shown.isNull());
        // A fresh style built from the base style's name supplies the reference icon; unique_ptr
        // deletes it at the end of the slot.
        std::unique_ptr<QStyle> desktop(QStyleFactory::create(style->baseStyle()->name()));
        QVERIFY(desktop);
        const QIcon own = desktop->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        // Checking two sizes covers both the size the icon picks and its pixels.
        for (const QSize size : {QSize(16, 16), QSize(32, 32)}) {
            QCOMPARE(shown.actualSize(size), own.actualSize(size));
            QCOMPARE(shown.pixmap(size).toImage(), own.pixmap(size).toImage());
        }
    }

    // When the menus do not fit, the button shows with that picture and opens the hidden menus.
    void overflowButtonAppearsWhenTheMenusDoNotFit() {
        Window1& main = Window1::Instance();
        auto* view = main.findChild<QMenuBar*>();
        QVERIFY(view);
        // A separate bar shares the main bar's menu actions. Halving its sizeHint width leaves too
        // little room for all titles, which makes Qt show the extension button.
        QMenuBar narrow;
        for (QAction* menu : view->actions())
            narrow.addAction(menu);
        narrow.resize(narrow.sizeHint().width() / 2, narrow.sizeHint().height());
        narrow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&narrow));
        auto* overflow = narrow.findChild<QToolButton*>();
        QVERIFY(overflow);
        // QTRY waits, since the button appears only after the bar lays itself out once shown.
        QTRY_VERIFY(overflow->isVisible());
        const QImage drawn = overflow->grab().toImage();
        QVERIFY(!drawn.isNull());
        // Some pixel of the picture differs from the button's plain background.
        const QRgb corner = drawn.pixel(0, 0);
        bool marked = false;
        for (int y = 0; y < drawn.height() && !marked; ++y)
            for (int x = 0; x < drawn.width() && !marked; ++x)
                marked = drawn.pixel(x, y) != corner;
        QVERIFY(marked);
    }

    void itemsInScreenOrder_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<int>("kind");
        // Tag is the item name. menu names the parent, empty for a top-level menu. kind is stored
        // as int so it fits a plain data column.
        const auto row = [](const char* name, const char* menu, const char* caption,
                            const char* shortcut, Kind kind = Kind::Item) {
            QTest::newRow(name) << menu << caption << shortcut << static_cast<int>(kind);
        };
        row("FileMenu", "", "&File", "");
        // Shortcuts are written with Cmd; theMainWindowShowsTheMenusWithCtrlShortcuts checks that
        // Quit's appears as Ctrl+Q.
        row("FileQuit", "FileMenu", "&Quit", "Cmd+Q", Kind::Quit);
        row("FileSavethefontfiles", "FileMenu", "Save the font files", "");
        row("EditMenu", "", "&Edit", "");
        row("EditUndo", "EditMenu", "&Undo", "Cmd+Z");
        // A separator's caption is "-".
        row("EditSeparator1", "EditMenu", "-", "");
        row("EditCut", "EditMenu", "Cu&t", "Cmd+X");
        row("EditCopy", "EditMenu", "&Copy", "Cmd+C");
        row("EditPaste", "EditMenu", "&Paste", "Cmd+V");
        row("EditClear", "EditMenu", "&Delete", "");
        row("EditSeparator2", "EditMenu", "-", "");
        row("EditSelectAll", "EditMenu", "Select &All", "Cmd+A");
        row("WindowMenu", "", "Window", "");
        row("WindowManual", "WindowMenu", "Manual", "");
        row("WindowMainwindow", "WindowMenu", "Main window", "");
        row("WindowAboutLiramond", "WindowMenu", "About Liramond", "", Kind::Application);
    }

    void itemsInScreenOrder() {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(int, kind);
        const QString name = QString::fromLatin1(QTest::currentDataTag());

        MainMenuBar& bar = MainMenuBar::Instance();
        MenuItem* item = bar.Lookup(name);
        QVERIFY(item);
        QCOMPARE(item->Value, caption);
        QCOMPARE(item->Shortcut, shortcut);
        QCOMPARE(static_cast<int>(KindOf(item)), kind);
        QVERIFY(item->AutoEnabled);
        QVERIFY(item->Visible);
        // Top-level menus have the bar itself as parent; items have the menu found by Child.
        QCOMPARE(item->ParentItem(), menu.isEmpty() ? &bar : bar.Child(menu));
    }

    void screenOrderOfTheWholeTree() {
        QStringList names;
        MainMenuBar& bar = MainMenuBar::Instance();
        // Walks the two levels the data has, each menu by index and then its items.
        for (int m = 0; m < bar.Count(); ++m) {
            names << bar.Item(m)->Name;
            for (int i = 0; i < bar.Item(m)->Count(); ++i)
                names << bar.Item(m)->Item(i)->Name;
        }
        QCOMPARE(names,
                 QStringList({"FileMenu", "FileQuit", "FileSavethefontfiles", "EditMenu",
                              "EditUndo", "EditSeparator1", "EditCut", "EditCopy", "EditPaste",
                              "EditClear", "EditSeparator2", "EditSelectAll", "WindowMenu",
                              "WindowManual", "WindowMainwindow", "WindowAboutLiramond"}));
    }

    void theMainWindowShowsTheMenusWithCtrlShortcuts() {
        auto* view = Window1::Instance().findChild<QMenuBar*>();
        QVERIFY(view);
        QStringList titles;
        for (QAction* menu : view->actions())
            titles << menu->text();
        // Titles keep their & mnemonic markers as written in the items.
        QCOMPARE(titles, QStringList({"&File", "&Edit", "Window"}));
        QAction* quit = MainMenuBar::Instance().Lookup("FileQuit")->Action();
        // The Cmd+Q of the item data reaches the QAction as Ctrl+Q.
        QCOMPARE(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        // A separator is a line alone: its "-" marks it and is no text to draw.
        for (const char* name : {"EditSeparator1", "EditSeparator2"}) {
            QAction* separator = MainMenuBar::Instance().Lookup(name)->Action();
            QVERIFY(separator->isSeparator());
            QCOMPARE(separator->text(), QString());
            QCOMPARE(MainMenuBar::Instance().Lookup(name)->Value, QStringLiteral("-"));
        }
    }

    void accessorsReturnTheItemsBuilt() {
        Window1& window = Window1::Instance();
        MainMenuBar& bar = MainMenuBar::Instance();
        QCOMPARE(&window.FileQuit(), bar.Lookup("FileQuit"));
        QCOMPARE(&window.WindowAboutLiramond(), bar.Lookup("WindowAboutLiramond"));
        const QList<std::pair<MenuItem*, const char*>> plain = {
            {&window.WindowMenu(), "WindowMenu"},
            {&window.WindowMainwindow(), "WindowMainwindow"},
            {&window.WindowManual(), "WindowManual"},
            {&window.EditMenu(), "EditMenu"},
            {&window.EditSelectAll(), "EditSelectAll"},
            {&window.EditSeparator2(), "EditSeparator2"},
            {&window.EditClear(), "EditClear"},
            {&window.EditPaste(), "EditPaste"},
            {&window.EditCopy(), "EditCopy"},
            {&window.EditCut(), "EditCut"},
            {&window.EditSeparator1(), "EditSeparator1"},
            {&window.EditUndo(), "EditUndo"},
            {&window.FileMenu(), "FileMenu"},
            {&window.FileSavethefontfiles(), "FileSavethefontfiles"}};
        // Each accessor must return the very object Lookup finds under that name.
        for (const auto& [item, name] : plain)
            QCOMPARE(item, bar.Lookup(name));
    }

    // An item is enabled where choosing it would act: Save the font files in the main window,
    // the Edit items where the focused text control can do them; Quit and the Window items
    // always. Looked at on each window's own menu bar.
    void itemsAreEnabledWhereTheyAct_data() {
        // edit lists the Edit items expected enabled; save says whether Save the font files is.
        QTest::addColumn<Context>("context");
        QTest::addColumn<bool>("clipboardText");
        QTest::addColumn<QStringList>("edit"); // the Edit items enabled
        QTest::addColumn<bool>("save");
        // Clipboard text is present, yet Paste stays off because focus is on a button.
        QTest::newRow("main window") << Context::MainWindow << true << QStringList() << true;
        QTest::newRow("trial text, caret only")
            << Context::TrialCaret << false << QStringList{"EditSelectAll"} << false;
        QTest::newRow("trial text, clipboard text")
            << Context::TrialCaret << true << QStringList{"EditPaste", "EditSelectAll"} << false;
        QTest::newRow("trial text, a selection")
            << Context::TrialSelection << false
            << QStringList{"EditCut", "EditCopy", "EditClear", "EditSelectAll"} << false;
        QTest::newRow("trial text, typed in")
            << Context::TrialTyped << false << QStringList{"EditUndo", "EditSelectAll"} << false;
        QTest::newRow("trial text, empty")
            << Context::TrialEmpty << true << QStringList{"EditPaste"} << false;
        QTest::newRow("help, nothing selected")
            << Context::HelpNothingSelected << true << QStringList{"EditSelectAll"} << false;
        QTest::newRow("help, a selection")
            << Context::HelpSelection << true << QStringList{"EditCopy", "EditSelectAll"} << false;
    }

    void itemsAreEnabledWhereTheyAct() {
        QFETCH(Context, context);
        QFETCH(bool, clipboardText);
        QFETCH(QStringList, edit);
        QFETCH(bool, save);
        Window& window = Enter(context, clipboardText);
        // The expected list follows screen order as EnabledItems returns it: Quit, then Save if
        // enabled, then the Edit items in menu order, then the three Window items.
        QStringList expected = {"FileQuit"};
        if (save)
            expected << "FileSavethefontfiles";
        const QStringList editOrder = {"EditUndo",  "EditCut",   "EditCopy",
                                       "EditPaste", "EditClear", "EditSelectAll"};
        for (const QString& name : editOrder)
            if (edit.contains(name))
                expected << name;
        expected << "WindowManual"
                 << "WindowMainwindow"
                 << "WindowAboutLiramond";
        QCOMPARE(EnabledItems(window), expected);
        // Opening a menu shows the same.
        auto* editMenu = window.findChild<QMenu*>(QStringLiteral("EditMenu"));
        QVERIFY(editMenu);
        // Opening the menu must not change the enabled set; hiding it again lets the next row
        // start with every menu closed.
        editMenu->popup(QPoint(0, 0));
        QCOMPARE(EnabledItems(window), expected);
        editMenu->hide();
    }

    // The state follows the user without a menu being opened, so shortcuts act where enabled.
    void enablingFollowsSelectionUndoAndClipboard() {
        // Reads the shared QAction directly, so no menu bar is opened for the checks.
        Window& window = Enter(Context::TrialCaret, false);
        TextArea& text = qobject_cast<Play*>(&window)->TextArea1();
        const auto enabled = [](const char* name) {
            return MainMenuBar::Instance().Lookup(QString::fromLatin1(name))->Action()->isEnabled();
        };
        QVERIFY(!enabled("EditCopy") && !enabled("EditUndo") && !enabled("EditPaste"));
        // From the start: the trial window keeps only such selections past a key release.
        text.SetSelStart(0);
        // Shift+Right from position 0 selects "T", which Ctrl+C then copies.
        QTest::keyClick(&text, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(enabled("EditCopy") && enabled("EditCut"));
        QTest::keyClick(&text, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("T"));
        QVERIFY(enabled("EditPaste"));
        // Ctrl+X cuts that "T", leaving "he quick" and enabling Undo; Ctrl+Z brings "The quick"
        // back.
        QTest::keyClick(&text, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(enabled("EditUndo"));
        QVERIFY(text.Value().startsWith(QStringLiteral("he quick")));
        QTest::keyClick(&text, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(text.Value().startsWith(QStringLiteral("The quick")));
        // Save the font files, disabled here, does nothing when triggered.
        QAction* save = MainMenuBar::Instance().Lookup("FileSavethefontfiles")->Action();
        QVERIFY(!save->isEnabled());
        save->trigger();
        // No modal dialog appears, so the disabled action had no effect.
        QVERIFY(!QApplication::activeModalWidget());
        // Closes the trial window so the next slot starts without it.
        CloseOtherWindows();
    }

    // The Edit items follow the text, not the menu bar's own keyboard focus; Escape out of the
    // menu gives the keyboard back to the text, so the next key types there.
    void escapeGivesTheKeyboardBackToTheText_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("opened with a click") << false;
        QTest::newRow("opened with Alt+E") << true;
    }

    void escapeGivesTheKeyboardBackToTheText() {
        QFETCH(bool, byKeyboard);
        Window& window = Enter(Context::TrialCaret, true);
        TextArea& text = qobject_cast<Play*>(&window)->TextArea1();
        // Ctrl+A selects everything, so Cut, Copy and Delete join Paste (clipboard text from
        // Enter) and Select All.
        QTest::keyClick(&text, Qt::Key_A, Qt::ControlModifier);
        const QStringList expected = {"FileQuit",     "EditCut",          "EditCopy",
                                      "EditPaste",    "EditClear",        "EditSelectAll",
                                      "WindowManual", "WindowMainwindow", "WindowAboutLiramond"};
        // Done twice, so the second opening starts from the state the first Escape left.
        for (int time = 1; time <= 2; ++time) {
            QMenu* edit = OpenEditMenu(window, byKeyboard);
            QVERIFY(edit);
            QCOMPARE(EnabledItems(window), expected);
            QTest::keyClick(edit, Qt::Key_Escape);
            QTRY_VERIFY(!edit->isVisible());
            QTRY_COMPARE(window.focusWidget(), &text);
            // The offscreen platform leaves the closed menu the active window, where a window
            // manager gives the activation back.
            window.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &window);
            // Only after reactivation does the application's focus widget become the text again.
            QCOMPARE(QApplication::focusWidget(), &text);
            QCOMPARE(EnabledItems(window), expected);
        }
        // The whole text is still selected, so typing x replaces it and leaves just "x".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        QCOMPARE(text.Value(), QStringLiteral("x"));
        CloseOtherWindows();
    }

    // Copying with Ctrl+C leaves every item that acts on the selection enabled, Paste too.
    void copyingKeepsTheEditItems() {
        Window& window = Enter(Context::TrialCaret, false);
        TextArea& text = qobject_cast<Play*>(&window)->TextArea1();
        QTest::keyClick(&text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&text, Qt::Key_C, Qt::ControlModifier);
        // After Select All, the copied text must equal the whole value.
        QCOMPARE(QApplication::clipboard()->text(), text.Value());
        QVERIFY(OpenEditMenu(window, false));
        QCOMPARE(EnabledItems(window), QStringList({"FileQuit", "EditCut", "EditCopy", "EditPaste",
                                                    "EditClear", "EditSelectAll", "WindowManual",
                                                    "WindowMainwindow", "WindowAboutLiramond"}));
        // Escape goes to the open Edit popup to close it.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        CloseOtherWindows();
    }

    // Typing never reads the clipboard (a round trip to the X server each time); a change of
    // the clipboard and an opening menu do, so Paste still shows what is there.
    void typingReadsNoClipboard() {
        Window& window = Enter(Context::TrialCaret, false);
        TextArea& text = qobject_cast<Play*>(&window)->TextArea1();
        // setMimeData takes ownership of counted; the pointer is kept only to read its counter
        // while the clipboard holds it.
        auto* counted = new CountedText;
        QApplication::clipboard()->setMimeData(counted);
        QVERIFY(MainMenuBar::Instance().Lookup("EditPaste")->Action()->isEnabled());
        // Reading Paste's state after the change has already read the clipboard; that count is the
        // baseline.
        const int afterChange = counted->reads;
        QVERIFY(afterChange > 0);
        QTest::keyClicks(&text, QStringLiteral("typed"));
        // A selection change by keyboard must not read the clipboard either.
        QTest::keyClick(&text, Qt::Key_Left, Qt::ShiftModifier);
        QVERIFY(text.Value().contains(QStringLiteral("typed")));
        QCOMPARE(counted->reads, afterChange);
        QVERIFY(OpenEditMenu(window, false));
        // Opening the menu must read it again, so Paste reflects the current clipboard.
        QVERIFY(counted->reads > afterChange);
        QVERIFY(EnabledItems(window).contains(QStringLiteral("EditPaste")));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QApplication::clipboard()->clear();
        // Clearing the clipboard alone turns Paste off, with no menu opened.
        QVERIFY(!MainMenuBar::Instance().Lookup("EditPaste")->Action()->isEnabled());
        CloseOtherWindows();
    }

    // Alt and the first letter open each menu, "Window" too, whose caption marks no mnemonic.
    void altAndTheFirstLetterOpenTheMenus_data() {
        // The key is stored as int and cast back to Qt::Key when pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << "FileMenu";
        QTest::newRow("Alt+E") << int(Qt::Key_E) << "EditMenu";
        QTest::newRow("Alt+W") << int(Qt::Key_W) << "WindowMenu";
    }

    void altAndTheFirstLetterOpenTheMenus() {
        QFETCH(int, key);
        QFETCH(QString, menu);
        Window& window = Enter(Context::MainWindow, false);
        auto* opened = window.findChild<QMenu*>(menu);
        QVERIFY(opened);
        QVERIFY(!opened->isVisible());
        // The key goes to the window itself; afterwards the titles are checked unchanged, so
        // "Window" opens without a & being added to its caption.
        QTest::keyClick(&window, Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY(opened->isVisible());
        opened->hide();
        QStringList titles;
        for (QAction* title : window.findChild<QMenuBar*>()->actions())
            titles << title->text();
        QCOMPARE(titles, QStringList({"&File", "&Edit", "Window"}));
    }

    // Last: it ends the application.
    void ctrlQQuitsWithStatusZero() {
        Window1& window = Window1::Instance();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Ctrl+Q is queued so it is pressed only once Runtime::Run runs the loop.
        QTimer::singleShot(0, &window,
                           [&window] { QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier); });
        const QObject guard; // the timer ends with this test
        // If the loop has not ended after ten seconds, it exits with 99 so the comparison fails;
        // the timer goes away with guard.
        QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(99); });
        QCOMPARE(Runtime::Run(), 0);
        QVERIFY(!Window::FindInstance<Window1>());
    }
};

LIRAMOND_TEST_MAIN(MenuBarTest)
#include "tst_menubar.moc"
