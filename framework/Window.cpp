#include "framework/Window.h"

#include "framework/Application.h"
#include "framework/MenuItem.h"
#include "framework/Runtime.h"
#include "framework/UnhandledException.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <map>

namespace {
std::map<std::type_index, QPointer<Window>>& Instances() {
    static std::map<std::type_index, QPointer<Window>> instances;
    return instances;
}
} // namespace

Window::Window()
    : m_content(new QWidget(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(m_content);
}

Window::~Window() {
    if (m_instanceKey) {
        auto& instances = Instances();
        const auto found = instances.find(*m_instanceKey);
        if (found != instances.end() && (found->second == this || found->second.isNull()))
            instances.erase(found);
    }
}

Window* Window::OpenInstance(const std::type_info& type) {
    const auto& instances = Instances();
    const auto found = instances.find(type);
    return found == instances.end() ? nullptr : found->second.data();
}

void Window::Build(const std::type_info& type) {
    m_instanceKey = std::type_index(type);
    Instances()[*m_instanceKey] = this;
    try {
        Layout();
        CreateControls();
        AddMenuHandlers();
    } catch (...) {
        // A window that could not be built is no shared instance: the next reference retries.
        Instances().erase(*m_instanceKey);
        deleteLater();
        throw;
    }
    MenuBar* bar = m_menuBar;
    if (!bar && Runtime::AppObject())
        bar = Runtime::AppObject()->GetMenuBar();
    if (bar && m_properties.Type != Sheet)
        setMenuBar(bar->CreateView(this));
    for (Control* control : m_controls)
        control->RaiseOpen();
    Runtime::Dispatch([this] { Event_Open(); });
    // A failure that ends the application leaves the window unshown.
    if (m_properties.Visible && m_properties.Type != Sheet && !Runtime::IsQuitting())
        Show();
}

void Window::AddControl(Control& control, const QString& name) {
    control.SetName(name);
    m_controls.push_back(&control);
}

Control* Window::FindControl(const QString& name) const {
    for (Control* control : m_controls)
        if (control->Name() == name)
            return control;
    return nullptr;
}

void Window::ApplyProperties(const Properties& properties) {
    m_properties = properties;
    setWindowTitle(properties.Title);

    Qt::WindowFlags flags = properties.Type == Sheet ? Qt::Dialog : Qt::Window;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (properties.HasCloseButton)
        flags |= Qt::WindowCloseButtonHint;
    if (properties.HasMinimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (properties.HasMaximizeButton && properties.Resizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);

    if (properties.Resizeable) {
        m_content->setMinimumSize(properties.MinimumWidth, properties.MinimumHeight);
        m_content->setMaximumSize(properties.MaximumWidth, properties.MaximumHeight);
    } else {
        m_content->setFixedSize(properties.Width, properties.Height);
    }
    m_content->resize(properties.Width, properties.Height);
    resize(properties.Width, properties.Height);

    if (properties.BackgroundColor) {
        QPalette palette = m_content->palette();
        palette.setColor(QPalette::Window, *properties.BackgroundColor);
        m_content->setPalette(palette);
        m_content->setAutoFillBackground(true);
    }
}

QPoint Window::FitWithin(const QRect& frame, const QRect& area) {
    const auto fit = [](int start, int length, int areaStart, int areaLength) {
        return std::max(std::min(start, areaStart + areaLength - length), areaStart);
    };
    return {fit(frame.x(), frame.width(), area.x(), area.width()),
            fit(frame.y(), frame.height(), area.y(), area.height())};
}

QMargins Window::FrameMargins() const {
    // Known once the window manager has framed the window; until then, those of another
    // window of the program, which it frames alike.
    if (windowHandle() && !windowHandle()->frameMargins().isNull())
        return windowHandle()->frameMargins();
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != this && qobject_cast<Window*>(other) && other->isVisible() &&
            other->windowHandle() && !other->windowHandle()->frameMargins().isNull())
            return other->windowHandle()->frameMargins();
    return {};
}

// The window's own area goes to the place asked, as it does for a window not shown yet; a
// move() of a window already framed would place its frame there instead.
void Window::PlaceAt(QPoint wanted) {
    const QMargins frame = FrameMargins();
    QScreen* screen = QGuiApplication::screenAt(wanted);
    if (!screen)
        screen = this->screen();
    const QPoint frameAt =
        FitWithin(QRect(wanted, size()).marginsAdded(frame), screen->availableGeometry());
    setGeometry(QRect(frameAt + QPoint(frame.left(), frame.top()), size()));
}

void Window::Show() {
    // The content area keeps its designed size below the menu bar.
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    if (m_properties.Resizeable) {
        if (!isVisible())
            resize(m_properties.Width, m_properties.Height + menuHeight);
    } else {
        setFixedSize(m_properties.Width, m_properties.Height + menuHeight);
    }
    // A place asked before the window had its full size still fits it.
    if (!isVisible() && testAttribute(Qt::WA_Moved))
        PlaceAt(geometry().topLeft());
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void Window::ShowWithin(Window& parent) {
    setParent(&parent, windowFlags() | Qt::Dialog);
    setWindowModality(Qt::WindowModal);
    // Like a sheet: centred at the top of the parent's content, where dialogs that follow
    // (centred on the screen) leave it readable.
    const QPoint contentTop = parent.Content()->mapToGlobal(QPoint(0, 0));
    move(contentTop.x() + (parent.Content()->width() - width()) / 2, contentTop.y());
    show();
    raise();
}

void Window::closeEvent(QCloseEvent* event) {
    Runtime::Dispatch([this] { Event_Close(); });
    event->accept();
    // A closed window is no longer the shared instance: the next reference builds a new one.
    if (m_instanceKey) {
        auto& instances = Instances();
        const auto found = instances.find(*m_instanceKey);
        if (found != instances.end() && found->second == this)
            instances.erase(found);
    }
}
