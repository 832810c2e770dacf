#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

class MenuItem;
class QMenu;
class QWidget;

// Keeps every auto-enabled item of a menu tree enabled exactly while choosing it would act
// (MenuCommands::WouldRun), so that its shortcut fires only then too. Updated when the focus,
// the active window, the focused text control's selection, text or undo state, or the
// clipboard change, and before a menu opens.
class MenuEnabling : public QObject {
    Q_OBJECT
public:
    explicit MenuEnabling(MenuItem& root);

    void Watch(QMenu* menu);
    void Update();

    // The control that commands act on: the focus widget of the active window. While a menu
    // bar holds the keyboard to walk its menus, the widget it took the keyboard from.
    QWidget* CommandFocus() const;

private:
    void FollowFocus(QWidget* focus);
    bool ClipboardHasText();

    MenuItem& m_root;
    QList<QMetaObject::Connection> m_focusConnections;
    // The last focus widget that was no menu bar or menu; a menu that opens may leave the
    // focus to none on the way.
    QPointer<QWidget> m_lastFocus;
    // Read on first need after each change of the clipboard, never on a keystroke: on X11
    // every read is a round trip to the display server.
    std::optional<bool> m_clipboardHasText;
};
