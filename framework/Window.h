#pragma once

#include "framework/Control.h"
#include "framework/Exceptions.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <vector>

class MenuBar;

// A top-level window of the application. Building runs Layout, CreateControls and
// AddMenuHandlers, then the controls' Open events and the window's own; a visible window is then
// shown. Each window class has one shared instance, which ends when the window closes.
class Window : public QMainWindow, public MenuHandlers {
    Q_OBJECT
public:
    enum Type { Document = 0, Sheet = 8 };

    struct Properties {
        int Width = 300;
        int Height = 300;
        int MinimumWidth = 64;
        int MinimumHeight = 64;
        int MaximumWidth = 32000;
        int MaximumHeight = 32000;
        int Type = Document;
        QString Title;
        bool HasCloseButton = true;
        bool HasMaximizeButton = false;
        bool HasMinimizeButton = true;
        bool Resizeable = false;
        bool Visible = true;
        std::optional<QColor> BackgroundColor;
    };

    Window();
    ~Window() override;

    // The open instance of W, else a newly built one.
    template <class W> static W& SharedInstance() {
        if (Window* open = OpenInstance(typeid(W)))
            return static_cast<W&>(*open);
        auto* window = new W();
        window->Build(typeid(W));
        return *window;
    }
    // The open instance of W, or null; builds nothing.
    template <class W> static W* FindInstance() { return static_cast<W*>(OpenInstance(typeid(W))); }

    // The area that holds the controls; its size is the window's Width and Height.
    QWidget* Content() const { return m_content; }

    void AddControl(Control& control, const QString& name);
    template <class C> C& ControlByName(const QString& name) const {
        auto* control = dynamic_cast<C*>(FindControl(name));
        if (!control)
            throw NilObjectException(QStringLiteral("No control named %1.").arg(name));
        return *control;
    }
    const std::vector<Control*>& Controls() const { return m_controls; }

    MenuBar* GetMenuBar() const { return m_menuBar; }
    void SetMenuBar(MenuBar* menuBar) { m_menuBar = menuBar; }

    void ApplyProperties(const Properties& properties);
    const Properties& GetProperties() const { return m_properties; }

    // The place of the window's own area on the screen; the frame lies around it. A window
    // asked to go where it would not fit moves up and left just enough for all of it, frame
    // included, to lie in the screen's available area; it is never made smaller.
    int Left() const { return geometry().x(); }
    int Top() const { return geometry().y(); }
    void SetLeft(int left) { PlaceAt(QPoint(left, Top())); }
    void SetTop(int top) { PlaceAt(QPoint(Left(), top)); }
    // Where a frame's top-left corner goes so that the frame lies in the area: up and left no
    // more than needed; a frame larger than the area keeps its top-left corner in it.
    static QPoint FitWithin(const QRect& frame, const QRect& area);
    void Show();
    // Shows the window attached to the parent, modal to it only; returns at once.
    void ShowWithin(Window& parent);
    void Close() { close(); }

protected:
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers() {}
    virtual void Event_Open() {}
    virtual void Event_Close() {}

    void closeEvent(QCloseEvent* event) override;

    // A control the window keeps by type; none (not made yet, or gone) throws NilObjectException.
    template <class C> static C& Kept(const QPointer<C>& control) {
        if (!control)
            throw NilObjectException(QStringLiteral("The control does not exist."));
        return *control;
    }

private:
    static Window* OpenInstance(const std::type_info& type);
    void PlaceAt(QPoint wanted);
    QMargins FrameMargins() const;
    void Build(const std::type_info& type);
    Control* FindControl(const QString& name) const;

    QWidget* m_content = nullptr;
    MenuBar* m_menuBar = nullptr;
    Properties m_properties;
    std::vector<Control*> m_controls;
    std::optional<std::type_index> m_instanceKey;
};
