#include "Graphics.h"

#include <QPainter>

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
    return !pixmap.hasAlphaChannel() && m_painter.opacity() >= 1.0 &&
           m_painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           !m_painter.hasClipping() && m_painter.worldTransform().isIdentity() &&
           m_exposed.subtracted(QRegion(target.toRect())).isEmpty();
}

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
    const bool unscaled = target.size() == source.size() &&
                          target.topLeft().toPoint() == target.topLeft() &&
                          source.topLeft().isNull() && source.size() == QSizeF(pixmap.size());
    if (m_underlay &&
        !(unscaled && pixmap.devicePixelRatio() == 1.0 && HidesExposed(pixmap, target)))
        DrawUnderlay();
    m_underlay = nullptr;
    if (unscaled)
        m_painter.drawPixmap(target.topLeft().toPoint(), pixmap); // a plain copy: the fast path
    else
        m_painter.drawPixmap(target, pixmap, source);
}
