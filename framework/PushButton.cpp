/*
 * Makes a Qt push button run its Action through Runtime::Dispatch, whether it is clicked, pushed
 * in code or triggered by a key. The default and cancel roles each get a Return or Escape shortcut
 * that works anywhere in the window, made the first time the role is set and only enabled or
 * disabled after that.
 */
#include "framework/PushButton.h"

#include "framework/UnhandledException.h"

#include <QShortcut>

PushButton::PushButton(QWidget* parent)
    : QPushButton(parent)
    , Control(static_cast<QWidget&>(*this)) {
    // With auto-default off, focus alone does not make this button answer Return; only SetDefault
    // does.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (Action)
            Runtime::Dispatch(Action);
    });
}

void PushButton::SetDefault(bool isDefault) {
    setDefault(isDefault);
    AnswerKey(m_defaultShortcut, Qt::Key_Return, isDefault);
}

void PushButton::SetCancel(bool isCancel) {
    AnswerKey(m_cancelShortcut, Qt::Key_Escape, isCancel);
}

// The key clicks the button anywhere in its window while the button answers it.
void PushButton::AnswerKey(QShortcut*& shortcut, Qt::Key key, bool answers) {
    // The shortcut is made once, on first need; clearing the role later disables it rather than
    // deleting it.
    if (!shortcut && answers) {
        shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QPushButton::click);
    }
    if (shortcut)
        shortcut->setEnabled(answers);
}
