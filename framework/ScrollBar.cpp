#include "ScrollBar.h"

#include "UnhandledException.h"
#include "WheelNotches.h"

#include <QWheelEvent>
#include <algorithm>

ScrollBar::ScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
    , Control(static_cast<QWidget&>(*this)) {
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (ValueChanged)
            Runtime::Dispatch(ValueChanged);
    });
}

void ScrollBar::SetValue(qint64 value) {
    setValue(static_cast<int>(std::clamp<qint64>(value, minimum(), maximum())));
}

void ScrollBar::SetRange(qint64 minimumValue, qint64 maximumValue) {
    setRange(static_cast<int>(minimumValue), static_cast<int>(maximumValue));
}

void ScrollBar::wheelEvent(QWheelEvent* event) {
    QPoint remainder = m_wheelRemainder;
    const QPoint notches = WheelNotches(*event, m_wheelRemainder);
    const QPoint at = event->position().toPoint();
    if (MouseWheel &&
        Runtime::Dispatch([&] { return MouseWheel(at.x(), at.y(), notches.x(), notches.y()); })) {
        event->accept();
        return;
    }
    m_wheelRemainder = remainder;
    QScrollBar::wheelEvent(event);
}
