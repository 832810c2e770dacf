/*
 * Implements the drawing surface. The backdrop is drawn as an underlay beneath whatever the Paint
 * handler draws, and the widget is marked opaque when a backdrop without alpha covers it. Mouse
 * and wheel events become calls to the handler functions through Runtime::Dispatch, and a press
 * claimed by MouseDown sends its release to MouseUp. Scroll only signals the distances and
 * repaints.
 */
#include "framework/Canvas.h"

#include "framework/UnhandledException.h"
#include "framework/WheelNotches.h"

#include <QMouseEvent>
#include <QPainter>

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
    , Control(static_cast<QWidget&>(*this)) {
    // A canvas takes no keyboard focus unless SetAllowFocus turns it on.
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::SetBackdrop(const Picture& picture) {
    m_backdrop = picture;
    UpdateOpaqueness();
    update();
}

// An opaque backdrop over the whole canvas hides what lies behind it, so Qt need not paint that.
void Canvas::UpdateOpaqueness() {
    bool covered = false;
    if (m_backdrop && !m_backdrop->hasAlphaChannel()) {
        const QSize backdrop = m_backdrop->size();
        // For example, a 400x300 opaque backdrop covers a 400x200 canvas but not a 500x200 one.
        covered = backdrop.width() >= width() && backdrop.height() >= height();
    }
    setAttribute(Qt::WA_OpaquePaintEvent, covered);
}

void Canvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize can make the backdrop too small to cover the canvas, or large enough, so the opaque
    // flag is worked out again.
    UpdateOpaqueness();
}

void Canvas::SetAllowFocus(bool allow) {
    setFocusPolicy(allow ? Qt::StrongFocus : Qt::NoFocus);
}

// Only the two distances are used; the area arguments and scrollControls are ignored.
void Canvas::Scroll(qint64 deltaX, qint64 deltaY, qint64, qint64, qint64, qint64, bool) {
    emit scrollRequested(deltaX, deltaY);
    update();
}

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    Graphics graphics(painter);
    // The backdrop lies under whatever Paint draws.
    if (m_backdrop)
        graphics.SetUnderlay([backdrop = m_backdrop, exposed = event->rect()](
                                 QPainter& p) { p.drawPixmap(0, 0, backdrop->pixmap(exposed)); },
                             event->region());
    // Paint runs through Dispatch, so an exception thrown by it gets the framework's default
    // treatment.
    if (Paint)
        Runtime::Dispatch([&] { Paint(graphics); });
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // With no MouseDown handler the press stays unclaimed and its release is dropped.
    m_pressClaimed = MouseDown && Runtime::Dispatch([&] { return MouseDown(at.x(), at.y()); });
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressClaimed)
        return;
    // The flag is cleared before MouseUp runs, so a claimed press delivers at most one release.
    m_pressClaimed = false;
    const QPoint at = event->position().toPoint();
    if (MouseUp)
        Runtime::Dispatch([&] { MouseUp(at.x(), at.y()); });
}

void Canvas::wheelEvent(QWheelEvent* event) {
    // m_wheelRemainder lives on from one wheel event to the next and is handed to WheelNotches
    // each time.
    const QPoint notches = WheelNotches(*event, m_wheelRemainder);
    const QPoint at = event->position().toPoint();
    // An ignored event goes on to the parent widget. This happens when there is no handler or when
    // the handler returns False.
    if (MouseWheel &&
        Runtime::Dispatch([&] { return MouseWheel(at.x(), at.y(), notches.x(), notches.y()); }))
        event->accept();
    else
        event->ignore();
}
