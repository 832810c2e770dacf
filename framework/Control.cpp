#include "Control.h"

#include "UnhandledException.h"

#include <QVariant>
#include <QWidget>

namespace {
const char* const kControlProperty = "liramond.control";
}

Control::Control(QWidget& widget)
    : m_widget(widget) {
    m_widget.setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
}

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
        const QVariant control = widget->property(kControlProperty);
        if (control.isValid())
            return static_cast<Control*>(control.value<void*>());
        if (widget->isWindow())
            break;
    }
    return nullptr;
}
