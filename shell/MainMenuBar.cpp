/*
 * Builds the single menu bar on first use. The constructor fills the File, Edit and Window menus
 * in that order, each by adding a top menu and then its items under that menu's name. AddItem
 * looks the parent up by name among the bar's children, so each top menu must be added before its
 * items. Instance keeps the bar only once the constructor has returned, so an unknown menu name
 * throws out of Instance.
 */
#include "shell/MainMenuBar.h"

#include "framework/Exceptions.h"

MainMenuBar& MainMenuBar::Instance() {
    // Built on first use; a builder that throws leaves nothing behind, so the next use retries.
    static std::unique_ptr<MainMenuBar> instance;
    if (!instance)
        instance.reset(new MainMenuBar());
    return *instance;
}

MainMenuBar::MainMenuBar() {
    Untitled0();
    Untitled1();
    Untitled2();
}

// Top menus go straight onto the bar with AddMenu and carry no shortcut; the name given here is
// what AddItem later searches for.
void MainMenuBar::AddTopMenu(const QString& name, const QString& caption) {
    auto menu = std::make_unique<MenuItem>();
    menu->Name = name;
    menu->AutoEnabled = true;
    menu->Value = caption;
    menu->Visible = true;
    menu->Shortcut.clear();
    AddMenu(std::move(menu));
}

// Kind lets QuitMenuItem and ApplicationMenuItem entries share the same field setup; any Kind must
// have MenuItem's Name, AutoEnabled, Value, Visible and Shortcut fields and be accepted by
// AddMenu.
template <class Kind>
void MainMenuBar::AddItem(const QString& menuName, const QString& name, const QString& caption,
                          const QString& shortcut) {
    auto item = std::make_unique<Kind>();
    item->Name = name;
    item->AutoEnabled = true;
    item->Value = caption;
    item->Visible = true;
    item->Shortcut = shortcut;
    // The item is built before its menu is looked up; when Child finds no menu of that name, the
    // unique_ptr destroys the item as the exception leaves.
    MenuItem* menu = Child(menuName);
    if (!menu)
        throw NilObjectException(QStringLiteral("No menu named %1.").arg(menuName));
    menu->AddMenu(std::move(item));
}

void MainMenuBar::Untitled0() {
    AddTopMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"));
    // Quit is the only QuitMenuItem here; the other File entry is a plain MenuItem with no
    // shortcut.
    AddItem<QuitMenuItem>(QStringLiteral("FileMenu"), QStringLiteral("FileQuit"),
                          QStringLiteral("&Quit"), QStringLiteral("Cmd+Q"));
    AddItem<MenuItem>(QStringLiteral("FileMenu"), QStringLiteral("FileSavethefontfiles"),
                      QStringLiteral("Save the font files"));
}

void MainMenuBar::Untitled1() {
    const QString edit = QStringLiteral("EditMenu");
    AddTopMenu(edit, QStringLiteral("&Edit"));
    AddItem<MenuItem>(edit, QStringLiteral("EditUndo"), QStringLiteral("&Undo"),
                      QStringLiteral("Cmd+Z"));
    // Separator entries are ordinary MenuItem objects whose caption is "-", each still needing a
    // name of its own (EditSeparator1, EditSeparator2).
    AddItem<MenuItem>(edit, QStringLiteral("EditSeparator1"), QStringLiteral("-"));
    AddItem<MenuItem>(edit, QStringLiteral("EditCut"), QStringLiteral("Cu&t"),
                      QStringLiteral("Cmd+X"));
    AddItem<MenuItem>(edit, QStringLiteral("EditCopy"), QStringLiteral("&Copy"),
                      QStringLiteral("Cmd+C"));
    AddItem<MenuItem>(edit, QStringLiteral("EditPaste"), QStringLiteral("&Paste"),
                      QStringLiteral("Cmd+V"));
    // Delete has no shortcut, so the default empty QString is passed.
    AddItem<MenuItem>(edit, QStringLiteral("EditClear"), QStringLiteral("&Delete"));
    AddItem<MenuItem>(edit, QStringLiteral("EditSeparator2"), QStringLiteral("-"));
    AddItem<MenuItem>(edit, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"),
                      QStringLiteral("Cmd+A"));
}

void MainMenuBar::Untitled2() {
    const QString window = QStringLiteral("WindowMenu");
    AddTopMenu(window, QStringLiteral("Window"));
    // The three Window item names are the keys under which ApplicationAddMenuHandlers registers
    // App's handlers, so renaming one here needs the same change there.
    AddItem<MenuItem>(window, QStringLiteral("WindowManual"), QStringLiteral("Manual"));
    AddItem<MenuItem>(window, QStringLiteral("WindowMainwindow"), QStringLiteral("Main window"));
    // The last item is an ApplicationMenuItem rather than a plain MenuItem.
    AddItem<ApplicationMenuItem>(window, QStringLiteral("WindowAboutLiramond"),
                                 QStringLiteral("About Liramond"));
}
