#include "MenuItem.h"

#include "MenuCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {
QKeySequence ToKeySequence(QString shortcut) {
    shortcut.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    return QKeySequence(shortcut, QKeySequence::PortableText);
}

void Fill(QMenu* menu, MenuItem& item) {
    for (int i = 0; i < item.Count(); ++i)
        menu->addAction(item.Item(i)->Action());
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

QMenuBar* MenuBar::CreateView(QWidget* parent) {
    auto* view = new QMenuBar(parent);
    // Qt's own menu bar inside each window; a global menu bar would show only one of them.
    view->setNativeMenuBar(false);
    for (int i = 0; i < Count(); ++i) {
        MenuItem* menuItem = Item(i);
        QMenu* menu = view->addMenu(menuItem->Value);
        menu->setObjectName(menuItem->Name);
        Fill(menu, *menuItem);
    }
    return view;
}
