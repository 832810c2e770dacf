#include "framework/MenuItem.h"

#include "framework/MenuCommands.h"
#include "framework/MenuEnabling.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {
QKeySequence ToKeySequence(QString shortcut) {
    shortcut.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    return QKeySequence(shortcut, QKeySequence::PortableText);
}

void Fill(QMenu* menu, MenuItem& item) {
    for (int i = 0; i < item.Count(); ++i)
        menu->addAction(item.Item(i)->Action());
}

// Alt and the first letter for each menu whose caption marks no mnemonic (as "Window" does),
// unless another menu's mnemonic has that letter; the caption shown stays as it is.
void AddFirstLetterMnemonics(QMenuBar* view) {
    const QList<QAction*> menus = view->actions();
    QList<QKeySequence> taken;
    for (QAction* menu : menus)
        taken << QKeySequence::mnemonic(menu->text());
    for (QAction* menu : menus) {
        const QString caption = menu->text();
        if (!QKeySequence::mnemonic(caption).isEmpty() || caption.isEmpty() ||
            !caption.front().isLetterOrNumber())
            continue;
        const QKeySequence keys(
            QKeyCombination(Qt::AltModifier, Qt::Key(caption.front().toUpper().unicode())));
        if (taken.contains(keys))
            continue;
        taken << keys;
        auto* shortcut = new QShortcut(keys, view);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, view,
                         [view, menu] { view->setActiveAction(menu); });
    }
}
} // namespace

MenuItem::MenuItem() = default;
MenuItem::~MenuItem() = default;

void MenuItem::AddMenu(std::unique_ptr<MenuItem> child) {
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

MenuItem* MenuItem::Child(const QString& name) const {
    for (const auto& child : m_children)
        if (child->Name == name)
            return child.get();
    return nullptr;
}

MenuItem* MenuItem::Lookup(const QString& name) const {
    for (const auto& child : m_children) {
        if (child->Name == name)
            return child.get();
        if (MenuItem* found = child->Lookup(name))
            return found;
    }
    return nullptr;
}

QAction* MenuItem::Action() {
    if (!m_action) {
        // A separator's caption only marks it: the line is drawn alone.
        m_action = std::make_unique<QAction>(IsSeparator() ? QString() : Value);
        m_action->setObjectName(Name);
        m_action->setSeparator(IsSeparator());
        m_action->setVisible(Visible);
        if (!Shortcut.isEmpty())
            m_action->setShortcut(ToKeySequence(Shortcut));
        QObject::connect(m_action.get(), &QAction::triggered, m_action.get(),
                         [this] { MenuCommands::Run(*this); });
    }
    return m_action.get();
}

MenuBar::MenuBar() = default;
MenuBar::~MenuBar() = default;

QMenuBar* MenuBar::CreateView(QWidget* parent) {
    if (!m_enabling)
        m_enabling = std::make_unique<MenuEnabling>(*this);
    auto* view = new QMenuBar(parent);
    // Qt's own menu bar inside each window; a global menu bar would show only one of them.
    view->setNativeMenuBar(false);
    for (int i = 0; i < Count(); ++i) {
        MenuItem* menuItem = Item(i);
        QMenu* menu = view->addMenu(menuItem->Value);
        menu->setObjectName(menuItem->Name);
        Fill(menu, *menuItem);
        m_enabling->Watch(menu);
    }
    AddFirstLetterMnemonics(view);
    m_enabling->Update();
    return view;
}
