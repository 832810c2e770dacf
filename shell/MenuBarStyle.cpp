/*
 * Installs a proxy style that forwards everything to the desktop style but answers the request for
 * a menu bar's overflow-button picture with an icon whose engine asks the base style only when the
 * icon is first painted, measured or tested. standardIcon records which picture and which text
 * direction at request time; DeferredIconEngine then asks the saved style once and keeps the
 * answer for every later call, and its clones share what was already loaded.
 */
#include "shell/MenuBarStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <optional>

namespace {
// Asks the style for its icon when the icon is first needed, then stands for it.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which, bool rightToLeft)
        : m_style(style)
        , m_which(which)
        , m_rightToLeft(rightToLeft) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // The device pixel scale is passed on, so a high-DPI screen gets a pixmap made for that
        // scale.
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // Even the null test loads the icon, as whether it is null is known only once the style
    // answers.
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // A clone made after the first load shares the loaded icon and does not ask the style again;
    // one made before it asks on its own.
    QIconEngine* clone() const override {
        auto* copy = new DeferredIconEngine(m_style, m_which, m_rightToLeft);
        copy->m_icon = m_icon;
        return copy;
    }

private:
    // Loads once, using the direction captured at creation. A null answer from the style is still
    // stored, so it is not asked again. If the style was destroyed before the first load, the
    // QPointer is null and every call returns the empty icon.
    const QIcon& Icon() {
        if (!m_icon && m_style) {
            QStyleOption option;
            option.direction = m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
            m_icon = m_style->standardIcon(m_which, &option);
        }
        static const QIcon none;
        return m_icon ? *m_icon : none;
    }

    // QPointer, so an icon outliving the style finds a null pointer rather than a dangling one.
    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    bool m_rightToLeft;
    std::optional<QIcon> m_icon;
};
} // namespace

MenuBarStyle::MenuBarStyle(QStyle* desktopStyle)
    : QProxyStyle(desktopStyle) {}

QIcon MenuBarStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                 const QWidget* widget) const {
    // Every other standard picture goes straight to the desktop style as before.
    if (standardIcon != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // Direction comes from the option when given, else from the widget, else from the application,
    // so the later load gets the same direction an immediate call would have.
    const bool rightToLeft =
        option ? option->direction == Qt::RightToLeft
               : (widget ? widget->isRightToLeft() : QGuiApplication::isRightToLeft());
    // baseStyle() is the desktop style given to the constructor, so the deferred request does not
    // come back into this override.
    return QIcon(new DeferredIconEngine(baseStyle(), standardIcon, rightToLeft));
}

void MenuBarStyle::Install() {
    // A second call finds the proxy already installed and leaves it, rather than wrapping it
    // again.
    if (dynamic_cast<MenuBarStyle*>(QApplication::style()))
        return;
    // The style the application would have used: the desktop's, or the one asked for by name.
    QStyle* desktop = QStyleFactory::create(QApplication::style()->name());
    // If the factory does not know the current style's name, the application keeps its current
    // style unchanged.
    if (!desktop)
        return;
    // QApplication takes ownership of the proxy, and the proxy owns the desktop style it wraps.
    QApplication::setStyle(new MenuBarStyle(desktop));
}
