#include "Runtime.h"
#include "TestEnvironment.h"
#include "fonts/Window1.h"
#include "shell/App.h"
#include "shell/MainMenuBar.h"

#include <QMenuBar>
#include <QtTest>

namespace {
enum class Kind { Item, Quit, Application };

Kind KindOf(MenuItem* item) {
    if (dynamic_cast<QuitMenuItem*>(item))
        return Kind::Quit;
    if (dynamic_cast<ApplicationMenuItem*>(item))
        return Kind::Application;
    return Kind::Item;
}
} // namespace

class MenuBarTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::StartProgram(); }

    void oneMenuBarForTheApplicationAndTheMainWindow() {
        MainMenuBar& bar = MainMenuBar::Instance();
        QCOMPARE(&MainMenuBar::Instance(), &bar);
        QCOMPARE(App().GetMenuBar(), &bar);
        QCOMPARE(Window1::Instance().GetMenuBar(), &bar);
    }

    void itemsInScreenOrder_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<int>("kind");
        const auto row = [](const char* name, const char* menu, const char* caption,
                            const char* shortcut, Kind kind = Kind::Item) {
            QTest::newRow(name) << menu << caption << shortcut << static_cast<int>(kind);
        };
        row("FileMenu", "", "&File", "");
        row("FileQuit", "FileMenu", "&Quit", "Cmd+Q", Kind::Quit);
        row("FileSavethefontfiles", "FileMenu", "Save the font files", "");
        row("EditMenu", "", "&Edit", "");
        row("EditUndo", "EditMenu", "&Undo", "Cmd+Z");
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
        QCOMPARE(item->ParentItem(), menu.isEmpty() ? &bar : bar.Child(menu));
    }

    void screenOrderOfTheWholeTree() {
        QStringList names;
        MainMenuBar& bar = MainMenuBar::Instance();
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
        QCOMPARE(titles, QStringList({"&File", "&Edit", "Window"}));
        QAction* quit = MainMenuBar::Instance().Lookup("FileQuit")->Action();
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
        for (const auto& [item, name] : plain)
            QCOMPARE(item, bar.Lookup(name));
    }

    // Last: it ends the application.
    void ctrlQQuitsWithStatusZero() {
        Window1& window = Window1::Instance();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTimer::singleShot(0, &window,
                           [&window] { QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier); });
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
        QCOMPARE(Runtime::Run(), 0);
        QVERIFY(!Window::FindInstance<Window1>());
    }
};

LIRAMOND_TEST_MAIN(MenuBarTest)
#include "tst_menubar.moc"
