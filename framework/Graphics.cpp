#include "Graphics.h"

#include <QPainter>

void Graphics::DrawPicture(const Picture& picture, double x, double y, double width, double height,
                           double sourceX, double sourceY, double sourceWidth,
                           double sourceHeight) {
    const QPixmap& pixmap = *picture;
    const auto natural = [](double value, int size) {
        return value == kNaturalSize ? size : value;
    };
    const QRectF source(sourceX, sourceY, natural(sourceWidth, pixmap.width()),
                        natural(sourceHeight, pixmap.height()));
    const QRectF target(x, y, natural(width, static_cast<int>(source.width())),
                        natural(height, static_cast<int>(source.height())));
    if (target.size() == source.size() && target.topLeft().toPoint() == target.topLeft() &&
        source.topLeft().isNull() && source.size() == QSizeF(pixmap.size()))
        m_painter.drawPixmap(target.topLeft().toPoint(), pixmap); // unscaled: the fast path
    else
        m_painter.drawPixmap(target, pixmap, source);
}
