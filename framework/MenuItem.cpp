#include "framework/MenuItem.h"

#include "framework/MenuCommands.h"
#include "framework/MenuEnabling.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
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

// Escape out of a menu gives the keyboard back to the window's text, as GNOME and KDE
// applications do. Qt's menu bar would keep it to walk the menus, so that typing went nowhere.
class KeyboardBackOnEscape : public QObject {
public:
    KeyboardBackOnEscape(QMenuBar* view, const MenuBar& bar)
        : QObject(view)
        , m_view(view)
        , m_bar(bar) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            // Once the menu has closed and handed the keyboard to the bar: the bar's own Escape
            // ends its walk through the menus, and the text gets the keyboard back.
            QMetaObject::invokeMethod(
                m_view,
                [this] {
                    if (!m_view->hasFocus() || QApplication::activePopupWidget())
                        return;
                    const QPointer<QWidget> back = m_bar.CommandFocus();
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QCoreApplication::sendEvent(m_view, &escape);
                    if (back)
                        back->setFocus(Qt::MenuBarFocusReason);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    QMenuBar* m_view;
    const MenuBar& m_bar;
};

const MenuBar* RootBar(const MenuItem& item) {
    const MenuItem* root = &item;
    while (root->ParentItem())
        root = root->ParentItem();
    return dynamic_cast<const MenuBar*>(root);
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
        QObject::connect(m_action.get(), &QAction::triggered, m_action.get(), [this] {
            const MenuBar* bar = RootBar(*this);
            MenuCommands::Run(*this, bar ? bar->CommandFocus() : QApplication::focusWidget());
        });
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
    auto* escape = new KeyboardBackOnEscape(view, *this);
    for (int i = 0; i < Count(); ++i) {
        MenuItem* menuItem = Item(i);
        QMenu* menu = view->addMenu(menuItem->Value);
        menu->setObjectName(menuItem->Name);
        menu->installEventFilter(escape);
        Fill(menu, *menuItem);
        m_enabling->Watch(menu);
    }
    AddFirstLetterMnemonics(view);
    m_enabling->Update();
    return view;
}

QWidget* MenuBar::CommandFocus() const {
    return m_enabling ? m_enabling->CommandFocus() : QApplication::focusWidget();
}
