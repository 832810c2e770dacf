/*
 * A multi-line plain-text field over QPlainTextEdit. Font and colour setters change the whole
 * widget's font or palette, and selection offsets are clamped to the document. Key presses go to
 * KeyDown first; releases go to KeyUp after Qt has handled them, both through Runtime::Dispatch.
 */
#include "framework/TextArea.h"

#include "framework/UnhandledException.h"

#include <QKeyEvent>
#include <algorithm>

TextArea::TextArea(QWidget* parent)
    : QPlainTextEdit(parent)
    , Control(static_cast<QWidget&>(*this)) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
}

void TextArea::SetTextFont(const QString& family) {
    QFont changed = font();
    changed.setFamilies({family});
    setFont(changed);
}

void TextArea::SetFontSize(int points) {
    // A size of zero or less is ignored, so the current size stays.
    if (points <= 0)
        return;
    QFont changed = font();
    changed.setPointSize(points);
    setFont(changed);
}

void TextArea::SetTextColor(const QColor& color) {
    QPalette changed = palette();
    changed.setColor(QPalette::Text, color);
    setPalette(changed);
}

void TextArea::SetBackgroundColor(const QColor& color) {
    QPalette changed = palette();
    changed.setColor(QPalette::Base, color);
    setPalette(changed);
}

void TextArea::SetHasVerticalScrollbar(bool has) {
    setVerticalScrollBarPolicy(has ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TextArea::SetHasHorizontalScrollbar(bool has) {
    setHorizontalScrollBarPolicy(has ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // A horizontal scroll bar and wrapping exclude each other: with the bar lines do not wrap;
    // without it they wrap at the widget's width.
    setLineWrapMode(has ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

// "abc" has a characterCount of 4, so offsets are held to 0..3.
qint64 TextArea::Clamped(qint64 offset) const {
    // The document ends with one position past the last character.
    return std::clamp<qint64>(offset, 0, document()->characterCount() - 1);
}

void TextArea::SetSelStart(qint64 start) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(static_cast<int>(Clamped(start)));
    setTextCursor(cursor);
}

qint64 TextArea::SelLength() const {
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TextArea::SetSelLength(qint64 length) {
    QTextCursor cursor = textCursor();
    // The new selection starts at the old one's start, whatever its direction; a negative length
    // counts as 0 and leaves a caret there.
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.setPosition(static_cast<int>(Clamped(start + std::max<qint64>(length, 0))),
                       QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TextArea::keyPressEvent(QKeyEvent* event) {
    if (KeyDown && Runtime::Dispatch([&] { return KeyDown(event->text()); })) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::keyReleaseEvent(QKeyEvent* event) {
    QPlainTextEdit::keyReleaseEvent(event);
    // Auto-repeated releases are not reported.
    if (KeyUp && !event->isAutoRepeat())
        Runtime::Dispatch([&] { KeyUp(event->text()); });
}
