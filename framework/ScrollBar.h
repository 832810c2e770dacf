#pragma once

#include "framework/Control.h"

#include <QScrollBar>

class ScrollBar : public QScrollBar, public Control {
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent);

    qint64 Value() const { return value(); }
    // A value beyond a bound is held at that bound.
    void SetValue(qint64 value);
    void SetRange(qint64 minimum, qint64 maximum);
    void SetLineStep(int step) { setSingleStep(step); }
    void SetPageStep(int step) { setPageStep(step); }
    void SetAllowLiveScrolling(bool live) { setTracking(live); }

    // Raised once for every change of the value, whoever made it.
    std::function<void()> ValueChanged;
    // The wheel's deltas in fine units, WheelUnitsPerNotch to a whole notch, positive towards
    // the end of the content; a touchpad's small movements add up to whole notches first. With
    // a handler the handler alone moves the value: returning False lets the event go on to the
    // scroll bar's parent, as over a canvas.
    static constexpr qint64 WheelUnitsPerNotch = 200;
    std::function<bool(qint64 x, qint64 y, qint64 deltaX, qint64 deltaY)> MouseWheel;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QPoint m_wheelRemainder;
};
