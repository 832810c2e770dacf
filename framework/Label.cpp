/*
 * Implements a QLabel that is also a Control. It shows plain, top-aligned text and keeps the value
 * exactly as given, while displaying it with normalized line breaks.
 */
#include "framework/Label.h"

Label::Label(QWidget* parent)
    : QLabel(parent)
    , Control(static_cast<QWidget&>(*this)) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::SetValue(const QString& value) {
    m_value = value;
    QString shown = value;
    // "\r\n" is replaced first so it becomes one break, not two. A single trailing break is
    // dropped, leaving no blank last line. For example, "a\r\nb\r" shows "a\nb".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    setText(shown);
}

void Label::SetTextAlignment(Alignment alignment) {
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == AlignCenter)
        horizontal = Qt::AlignHCenter;
    else if (alignment == AlignRight)
        horizontal = Qt::AlignRight;
    setAlignment(horizontal | Qt::AlignTop);
}

void Label::SetTextColor(const QColor& color) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

void Label::SetFontSize(int points) {
    // Zero or negative sizes leave the current font untouched.
    if (points <= 0)
        return;
    QFont font = this->font();
    font.setPointSize(points);
    setFont(font);
}
