/*
 * Wraps a QPainter so that a canvas's backdrop (the underlay) is painted lazily. SetUnderlay
 * stores it. The first Painter call, the first picture drawn or the destructor paints it, at most
 * once. DrawPicture drops it without painting when an unscaled opaque picture, at the device's
 * pixel ratio and with plain painter settings, covers the whole exposed region. Pictures are asked
 * only for the part of their source that falls inside the visible area.
 */
#include "framework/Graphics.h"

#include <QPainter>

// An underlay that no drawing requested is painted here, so an empty Paint handler still shows the
// backdrop.
Graphics::~Graphics() {
    DrawUnderlay();
}

void Graphics::SetUnderlay(std::function<void(QPainter&)> draw, const QRegion& exposed) {
    m_underlay = std::move(draw);
    m_exposed = exposed;
}

void Graphics::DrawUnderlay() {
    if (!m_underlay)
        return;
    // A moved-from std::function is not guaranteed empty. The explicit reset means a draw callback
    // that reaches Painter again finds no underlay and cannot paint it twice.
    const auto draw = std::move(m_underlay);
    m_underlay = nullptr;
    draw(m_painter);
}

QPainter& Graphics::Painter() {
    DrawUnderlay();
    return m_painter;
}

// Only a plain copy of opaque pixels over every exposed pixel leaves nothing of what lies below.
bool Graphics::HidesExposed(const QPixmap& pixmap, const QRectF& target) const {
    // Example: with exposed region 0,0,100,100 and a target of 0,0,100,100, the subtraction is
    // empty and the picture hides it. An exposed pixel outside the rounded target does not.
    return !pixmap.hasAlphaChannel() && m_painter.opacity() >= 1.0 &&
           m_painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           !m_painter.hasClipping() && m_painter.worldTransform().isIdentity() &&
           m_exposed.subtracted(QRegion(target.toRect())).isEmpty();
}

// What of the target can show: the painter's clip, or else its whole device.
QRectF Graphics::Visible(const QRectF& target) const {
    QRectF bounds = m_painter.hasClipping() ? m_painter.clipBoundingRect() : QRectF();
    if (const QPaintDevice* device = m_painter.device(); device && bounds.isNull())
        bounds = QRectF(0, 0, device->width(), device->height());
    // Under a transform, the clip and device bounds are in other coordinates, so the target is
    // kept whole rather than cut wrongly.
    return m_painter.worldTransform().isIdentity() ? target.intersected(bounds) : target;
}

void Graphics::DrawPicture(const Picture& picture, double x, double y, double width, double height,
                           double sourceX, double sourceY, double sourceWidth,
                           double sourceHeight) {
    // kNaturalSize maps to the picture's size, and a natural target takes the source's size. For a
    // 200x100 picture, DrawPicture(p, 10, 20) gives source 0,0,200,100 and target 10,20,200,100.
    const QSize size = picture->size();
    const auto natural = [](double value, int size) {
        return value == kNaturalSize ? size : value;
    };
    const QRectF source(sourceX, sourceY, natural(sourceWidth, size.width()),
                        natural(sourceHeight, size.height()));
    const QRectF target(x, y, natural(width, static_cast<int>(source.width())),
                        natural(height, static_cast<int>(source.height())));
    // Only the part that can show needs decoding.
    const QRectF visible = Visible(target);
    // The scale maps visible target pixels back into the source. A 200-wide source drawn 100 wide
    // gives scaleX 2, so a visible part starting 10 pixels into the target starts 20 pixels into
    // the source.
    const double scaleX = source.width() / target.width();
    const double scaleY = source.height() / target.height();
    const QPixmap& pixmap =
        picture->pixmap(QRectF(source.x() + (visible.x() - target.x()) * scaleX,
                               source.y() + (visible.y() - target.y()) * scaleY,
                               visible.width() * scaleX, visible.height() * scaleY));
    // The fast path needs the whole picture, drawn at its own size from a whole-pixel position.
    const bool unscaled = target.size() == source.size() &&
                          target.topLeft().toPoint() == target.topLeft() &&
                          source.topLeft().isNull() && source.size() == QSizeF(size);
    const bool sameRatio =
        m_painter.device() && pixmap.devicePixelRatio() == m_painter.device()->devicePixelRatioF();
    // The underlay is skipped only when this picture's pixels cover it exactly. In every other
    // case it is painted first so the picture lands on top.
    if (m_underlay && !(unscaled && sameRatio && HidesExposed(pixmap, target)))
        DrawUnderlay();
    // Either way the underlay is now done, so later drawings do not paint it again.
    m_underlay = nullptr;
    if (unscaled) {
        m_painter.drawPixmap(target.topLeft().toPoint(), pixmap); // a plain copy: the fast path
        return;
    }
    // Qt takes the source rectangle in the pixmap's own pixels.
    const qreal ratio = pixmap.devicePixelRatio();
    // Example: at ratio 2, a source of 0,0,50,50 becomes 0,0,100,100 in pixmap pixels.
    m_painter.drawPixmap(target, pixmap, QRectF(source.topLeft() * ratio, source.size() * ratio));
}
