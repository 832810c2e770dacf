#pragma once

#include <QString>

class Window;

// A modal message with an explanation and up to three buttons.
class MessageDialog {
public:
    struct Button {
        QString Caption;
        bool Visible = false;
    };

    // The kind of message, which its icon shows.
    enum class IconKind { Note = 0, Caution = 1, Stop = 2, Question = 3 };

    IconKind Icon = IconKind::Note;
    QString Message;
    QString Explanation;
    Button ActionButton{QStringLiteral("OK"), true};
    Button CancelButton{QStringLiteral("Cancel"), false};
    Button AlternateActionButton{QString(), false};

    enum class Pressed { Action, Cancel, Alternate };

    // Modal to the whole application.
    Pressed ShowModal() const;
    // Attached to the window and modal to it alone; waits until it is dismissed.
    Pressed ShowModalWithin(Window& parent) const;

private:
    Pressed Show(Window* parent) const;
};
