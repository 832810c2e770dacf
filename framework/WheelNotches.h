#pragma once

#include <QPoint>

class QWheelEvent;

// Whole wheel notches from a wheel event (one notch is 1, positive towards later content); the
// fractions of fine-grained wheels and touchpads add up across events in the remainder.
QPoint WheelNotches(const QWheelEvent& event, QPoint& remainder);
