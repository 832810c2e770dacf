#pragma once

#include <QString>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// One node of the menu tree: a menu bar's children are its menus, their children the items.
class MenuItem {
public:
    MenuItem();
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    QString Name;
    QString Value;    // the caption, ampersand included; "-" makes a separator
    QString Shortcut; // "Cmd+Q": Cmd is the platform's command modifier (Ctrl here)
    bool AutoEnabled = true;
    bool Visible = true;

    void AddMenu(std::unique_ptr<MenuItem> child);
    MenuItem* Child(const QString& name) const;
    // The item of that name anywhere below this one, or null.
    MenuItem* Lookup(const QString& name) const;
    int Count() const { return static_cast<int>(m_children.size()); }
    MenuItem* Item(int index) const { return m_children.at(index).get(); }
    MenuItem* ParentItem() const { return m_parent; }

    bool IsSeparator() const { return Value == QLatin1String("-"); }
    // The shared Qt action that every window's menu bar shows for this item.
    QAction* Action();

private:
    std::vector<std::unique_ptr<MenuItem>> m_children;
    MenuItem* m_parent = nullptr;
    std::unique_ptr<QAction> m_action;
};

// Choosing it asks the application to quit, unless a handler takes the command.
class QuitMenuItem : public MenuItem {};

// An item for an application-wide command.
class ApplicationMenuItem : public MenuItem {};

class MenuBar : public MenuItem {
public:
    MenuBar();
    ~MenuBar() override;

    // A Qt menu bar for one window, showing this tree's shared actions. A menu whose caption
    // has no mnemonic still opens with Alt and its first letter.
    QMenuBar* CreateView(QWidget* parent);
    // The control that the commands of this tree act on (MenuEnabling::CommandFocus).
    QWidget* CommandFocus() const;

private:
    std::unique_ptr<class MenuEnabling> m_enabling;
};
