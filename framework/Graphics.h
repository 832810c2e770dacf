#pragma once

#include "Picture.h"

class QPainter;

// The drawing context a canvas hands its Paint handler.
class Graphics {
public:
    // A width or height of this value stands for the picture's own size.
    static constexpr double kNaturalSize = -10000;

    explicit Graphics(QPainter& painter)
        : m_painter(painter) {}

    void DrawPicture(const Picture& picture, double x, double y, double width = kNaturalSize,
                     double height = kNaturalSize, double sourceX = 0, double sourceY = 0,
                     double sourceWidth = kNaturalSize, double sourceHeight = kNaturalSize);

    QPainter& Painter() const { return m_painter; }

private:
    QPainter& m_painter;
};
