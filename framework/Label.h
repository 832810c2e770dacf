#pragma once

#include "framework/Control.h"

#include <QLabel>

class Label : public QLabel, public Control {
    Q_OBJECT
public:
    // Horizontal; the text stays at the top. The default is the left.
    enum Alignment { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    explicit Label(QWidget* parent);

    QString Value() const { return m_value; }
    // Carriage returns end lines, as the program's texts are written.
    void SetValue(const QString& value);
    void SetTextAlignment(Alignment alignment);
    void SetTextColor(const QColor& color);
    // Size in points; 0 keeps the system font's size.
    void SetFontSize(int points);
    void SetMultiline(bool multiline) { setWordWrap(multiline); }
    void SetTransparent(bool transparent) { setAutoFillBackground(!transparent); }

private:
    QString m_value;
};
