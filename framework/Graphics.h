#pragma once

#include "framework/Picture.h"

#include <QRegion>
#include <functional>

class QPainter;

// The drawing context a canvas hands its Paint handler.
class Graphics {
public:
    // A width or height of this value stands for the picture's own size (for a canvas's
    // Scroll, the whole canvas).
    static constexpr qint64 kNaturalSize = -10000;

    explicit Graphics(QPainter& painter)
        : m_painter(painter) {}
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // What lies under everything drawn here (a canvas's backdrop). It is drawn just before the
    // first drawing, unless that drawing is an opaque picture hiding all of the exposed region,
    // and at the latest when the context ends: the result is the same, one copy cheaper.
    void SetUnderlay(std::function<void(QPainter&)> draw, const QRegion& exposed);

    // Coordinates and sizes in the picture's own, device-independent pixels.
    void DrawPicture(const Picture& picture, double x, double y, double width = kNaturalSize,
                     double height = kNaturalSize, double sourceX = 0, double sourceY = 0,
                     double sourceWidth = kNaturalSize, double sourceHeight = kNaturalSize);

    // The painter itself, for drawing of any other kind; the underlay is drawn first.
    QPainter& Painter();

private:
    void DrawUnderlay();
    bool HidesExposed(const QPixmap& pixmap, const QRectF& target) const;
    QRectF Visible(const QRectF& target) const;

    QPainter& m_painter;
    std::function<void(QPainter&)> m_underlay;
    QRegion m_exposed;
};
