/*
 * A vertical Qt scroll bar that passes value changes and wheel movement to its handlers through
 * Runtime::Dispatch; values are taken as 64-bit and narrowed to Qt's int.
 */
#include "framework/ScrollBar.h"

#include "framework/UnhandledException.h"
#include "framework/WheelNotches.h"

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
    // Clamped to the current range before narrowing: 10000000000 with a range of 0..100 becomes
    // 100.
    setValue(static_cast<int>(std::clamp<qint64>(value, minimum(), maximum())));
}

void ScrollBar::SetRange(qint64 minimumValue, qint64 maximumValue) {
    setRange(static_cast<int>(minimumValue), static_cast<int>(maximumValue));
}

void ScrollBar::wheelEvent(QWheelEvent* event) {
    if (!MouseWheel) {
        QScrollBar::wheelEvent(event);
        return;
    }
    // Qt's own wheel handling never runs as well: it would move the value a second time.
    const QPoint units = WheelNotches(*event, m_wheelRemainder) * int(WheelUnitsPerNotch);
    const QPoint at = event->position().toPoint();
    if (Runtime::Dispatch([&] { return MouseWheel(at.x(), at.y(), units.x(), units.y()); }))
        event->accept();
    else
        event->ignore();
}
