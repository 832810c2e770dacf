#include "framework/MenuEnabling.h"

#include "framework/MenuCommands.h"
#include "framework/MenuItem.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

namespace {
void Enable(MenuItem& item) {
    for (int i = 0; i < item.Count(); ++i) {
        MenuItem& child = *item.Item(i);
        if (child.Count() > 0)
            Enable(child);
        else if (child.AutoEnabled && !child.IsSeparator())
            child.Action()->setEnabled(MenuCommands::WouldRun(child));
    }
}
} // namespace

MenuEnabling::MenuEnabling(MenuItem& root)
    : m_root(root) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FollowFocus(now); });
    // A window without a focused control changes the focus widget to none, or not at all.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MenuEnabling::Update);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &MenuEnabling::Update);
    FollowFocus(QApplication::focusWidget());
}

void MenuEnabling::Watch(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, &MenuEnabling::Update);
}

void MenuEnabling::Update() {
    Enable(m_root);
}

void MenuEnabling::FollowFocus(QWidget* focus) {
    for (const QMetaObject::Connection& connection : std::as_const(m_focusConnections))
        disconnect(connection);
    m_focusConnections.clear();
    const auto follow = [this](auto* text, auto... changes) {
        (m_focusConnections.append(connect(text, changes, this, &MenuEnabling::Update)), ...);
    };
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        follow(line, &QLineEdit::selectionChanged, &QLineEdit::textChanged);
    else if (auto* rich = qobject_cast<QTextEdit*>(focus))
        follow(rich, &QTextEdit::selectionChanged, &QTextEdit::textChanged,
               &QTextEdit::undoAvailable);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        follow(plain, &QPlainTextEdit::selectionChanged, &QPlainTextEdit::textChanged,
               &QPlainTextEdit::undoAvailable);
    Update();
}
