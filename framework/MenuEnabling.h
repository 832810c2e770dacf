#pragma once

#include <QList>
#include <QObject>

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

private:
    void FollowFocus(QWidget* focus);

    MenuItem& m_root;
    QList<QMetaObject::Connection> m_focusConnections;
};
