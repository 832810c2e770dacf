/*
 * Keeps the enabled state of a menu tree's auto-enabled leaf items in step with whether their
 * commands would run now. Focus, window and clipboard changes, and each menu about to open, all
 * end in Update. Update walks the tree with the command focus and a clipboard flag that is read
 * only when needed. FollowFocus rewires the focused text control's signals so that its edits call
 * Update too.
 */
#include "framework/MenuEnabling.h"

#include "framework/MenuCommands.h"
#include "framework/MenuItem.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

namespace {
bool IsMenu(const QWidget* widget) {
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget);
}

void Enable(MenuItem& item, QWidget* focus, const std::function<bool()>& clipboardHasText) {
    for (int i = 0; i < item.Count(); ++i) {
        MenuItem& child = *item.Item(i);
        // Items with children are menus and only pass the walk on; separators and items with
        // AutoEnabled off keep whatever state was set on them.
        if (child.Count() > 0)
            Enable(child, focus, clipboardHasText);
        else if (child.AutoEnabled && !child.IsSeparator())
            child.Action()->setEnabled(MenuCommands::WouldRun(child, focus, clipboardHasText));
    }
}
} // namespace

MenuEnabling::MenuEnabling(MenuItem& root)
    : m_root(root) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus moving into a menu bar or menu is not remembered, so CommandFocus can still name
        // the control the keyboard came from.
        if (now && !IsMenu(now))
            m_lastFocus = now;
        FollowFocus(CommandFocus());
    });
    // A window without a focused control changes the focus widget to none, or not at all.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MenuEnabling::Update);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        // The cached answer is dropped before Update, so the next ClipboardHasText reads the
        // clipboard again.
        m_clipboardHasText.reset();
        Update();
    });
    m_lastFocus = QApplication::focusWidget();
    FollowFocus(CommandFocus());
}

void MenuEnabling::Watch(QMenu* menu) {
    // What the user is about to see is read afresh, the clipboard too.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        m_clipboardHasText.reset();
        Update();
    });
}

QWidget* MenuEnabling::CommandFocus() const {
    QWidget* focus = QApplication::focusWidget();
    if (!IsMenu(focus))
        return focus;
    // A remembered control in another window is not used, so commands act only within the window
    // whose menu holds the focus; with none, the result is null.
    return m_lastFocus && m_lastFocus->window() == focus->window() ? m_lastFocus.data() : nullptr;
}

bool MenuEnabling::ClipboardHasText() {
    if (!m_clipboardHasText)
        m_clipboardHasText = !QApplication::clipboard()->text().isEmpty();
    return *m_clipboardHasText;
}

void MenuEnabling::Update() {
    Enable(m_root, CommandFocus(), [this] { return ClipboardHasText(); });
}

void MenuEnabling::FollowFocus(QWidget* focus) {
    // Connections to the previously focused control are cut first, so only the new control's
    // signals call Update.
    for (const QMetaObject::Connection& connection : std::as_const(m_focusConnections))
        disconnect(connection);
    m_focusConnections.clear();
    // The fold connects each signal passed in to Update and keeps every connection for the next
    // disconnect.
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
