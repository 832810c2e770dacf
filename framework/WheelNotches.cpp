#include "framework/WheelNotches.h"

#include <QWheelEvent>

QPoint WheelNotches(const QWheelEvent& event, QPoint& remainder) {
    constexpr int kNotch = 120;
    remainder += event.angleDelta();
    const QPoint notches(remainder.x() / kNotch, remainder.y() / kNotch);
    remainder -= notches * kNotch;
    // Qt counts away from the user as positive; the content moves on towards its end then.
    return -notches;
}
