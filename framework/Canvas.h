#pragma once

#include "framework/Control.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"

#include <QWidget>

// A drawing surface: its backdrop picture, then whatever its Paint handler draws over it.
class Canvas : public QWidget, public Control {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent);

    Picture Backdrop() const { return m_backdrop; }
    void SetBackdrop(const Picture& picture);
    void SetAllowFocus(bool allow);

    std::function<void(Graphics&)> Paint;
    // Returning True claims the press: the release then goes to MouseUp, wherever it happens.
    std::function<bool(qint64 x, qint64 y)> MouseDown;
    std::function<void(qint64 x, qint64 y)> MouseUp;
    // deltaY counts wheel notches, positive towards the end of the content. Returning False
    // lets the event go on to the canvas's parent.
    std::function<bool(qint64 x, qint64 y, qint64 deltaX, qint64 deltaY)> MouseWheel;

    // Shifts the content by the distances; the canvas repaints what needs it.
    void Scroll(qint64 deltaX, qint64 deltaY, qint64 left = 0, qint64 top = 0,
                qint64 width = Graphics::kNaturalSize, qint64 height = Graphics::kNaturalSize,
                bool scrollControls = true);

signals:
    void scrollRequested(qint64 deltaX, qint64 deltaY);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void UpdateOpaqueness();

    Picture m_backdrop;
    bool m_pressClaimed = false;
    QPoint m_wheelRemainder;
};
