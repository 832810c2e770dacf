#pragma once

#include "framework/Control.h"

#include <QPushButton>

class PushButton : public QPushButton, public Control {
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // The default button answers Return, the cancel button Escape.
    void SetDefault(bool isDefault);
    void SetCancel(bool isCancel);
    // Runs the Action handler as a click would.
    void Push() { click(); }

    std::function<void()> Action;

private:
    void AnswerKey(class QShortcut*& shortcut, Qt::Key key, bool answers);

    class QShortcut* m_defaultShortcut = nullptr;
    class QShortcut* m_cancelShortcut = nullptr;
};
