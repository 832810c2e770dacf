#include "PushButton.h"

#include "UnhandledException.h"

#include <QShortcut>

PushButton::PushButton(QWidget* parent)
    : QPushButton(parent)
    , Control(static_cast<QWidget&>(*this)) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (Action)
            Runtime::Dispatch(Action);
    });
}

void PushButton::SetDefault(bool isDefault) {
    setDefault(isDefault);
    if (isDefault) {
        auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
        returnKey->setContext(Qt::WindowShortcut);
        connect(returnKey, &QShortcut::activated, this, &QPushButton::click);
    }
}

void PushButton::SetCancel(bool isCancel) {
    m_cancel = isCancel;
    if (isCancel && !m_cancelShortcut) {
        m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        m_cancelShortcut->setContext(Qt::WindowShortcut);
        connect(m_cancelShortcut, &QShortcut::activated, this, &QPushButton::click);
    }
}
