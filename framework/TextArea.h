#pragma once

#include "framework/Control.h"

#include <QPlainTextEdit>

// A multi-line text field in one font. KeyDown runs before the field handles the key; returning
// True consumes it. KeyUp follows every real key release.
class TextArea : public QPlainTextEdit, public Control {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent);

    QString Value() const { return toPlainText(); }
    void SetValue(const QString& value) { setPlainText(value); }

    // The family of the whole text.
    QString TextFont() const { return font().family(); }
    void SetTextFont(const QString& family);
    // Size in points; 0 keeps the system font's size.
    void SetFontSize(int points);
    void SetTextColor(const QColor& color);
    void SetBackgroundColor(const QColor& color);
    void SetHasVerticalScrollbar(bool has);
    void SetHasHorizontalScrollbar(bool has);
    // Without tabs, Tab moves the focus on.
    void SetAllowTabs(bool allow) { setTabChangesFocus(!allow); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }

    // Offsets count characters from the start of the text; setting the start leaves a bare caret.
    qint64 SelStart() const { return textCursor().selectionStart(); }
    void SetSelStart(qint64 start);
    qint64 SelLength() const;
    void SetSelLength(qint64 length);
    // The text is unstyled, one font for all of it: the selection's family is the text's family.
    void SetSelTextFont(const QString& family) { SetTextFont(family); }

    std::function<bool(const QString& key)> KeyDown;
    std::function<void(const QString& key)> KeyUp;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    qint64 Clamped(qint64 offset) const;
};
