#pragma once

#include <QProxyStyle>

// The application's own style, drawn by the desktop's style in every detail, except that the
// picture of a menu bar's overflow button is read when that button is first drawn. Qt's menu
// bar reads it as it is made, and reading it loads every image format plug-in (JPEG, ICO, GIF)
// to ask which one reads PNG: work the first window waits for, for a button that shows only
// when the menus do not fit the window.
class MenuBarStyle : public QProxyStyle {
public:
    explicit MenuBarStyle(QStyle* desktopStyle);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Makes it the application's style; call before any widget is made.
    static void Install();
};
