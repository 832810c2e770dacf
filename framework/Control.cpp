#include "framework/Control.h"

#include "framework/UnhandledException.h"

#include <QWidget>

Control::Control(QWidget& widget)
    : m_widget(widget) {}

Control::~Control() = default;

QString Control::Name() const {
    return m_widget.objectName();
}

void Control::SetName(const QString& name) {
    m_widget.setObjectName(name);
}

void Control::RaiseOpen() {
    if (Open)
        Runtime::Dispatch(Open);
}

void Control::SetBounds(int left, int top, int width, int height) {
    m_widget.setGeometry(left, top, width, height);
}

Control* Control::Of(QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        // Every control is its own widget too; a widget being destroyed is no control any more.
        if (auto* control = dynamic_cast<Control*>(widget))
            return control;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}
