#pragma once

#include "framework/MenuHandlers.h"

#include <QString>
#include <functional>

class QWidget;

// What every control adds to its Qt widget: a name, an Open event raised once the window has
// all its controls, and menu handlers that run before the window's. A control class derives from
// its Qt widget and from Control, and passes itself as the widget.
class Control : public MenuHandlers {
public:
    explicit Control(QWidget& widget);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QWidget& Widget() const { return m_widget; }
    QString Name() const;
    void SetName(const QString& name);

    std::function<void()> Open;
    void RaiseOpen();

    // Geometry in the window's content area, as (left, top, width, height).
    void SetBounds(int left, int top, int width, int height);

    // The control a widget belongs to, the widget itself or one of its ancestors; null if none.
    static Control* Of(QWidget* widget);

private:
    QWidget& m_widget;
};
