#pragma once

#include "framework/FolderItem.h"
#include "framework/MenuHandlers.h"

#include <QObject>
#include <QString>

class MenuBar;

// The application object's base: version data, the menu bar, application-level menu handlers
// bound by menu-item name, and the Open and CancelClose events.
class Application : public QObject, public MenuHandlers {
    Q_OBJECT
public:
    struct VersionData {
        int MajorVersion = 0;
        int MinorVersion = 0;
        int BugVersion = 0;
        int NonReleaseVersion = 0;
        int StageCode = 0;
        QString LongVersion;
        QString ShortVersion;
        QString PackageInfo;
    };

    ~Application() override;

    void SetVersionData(const VersionData& data) { m_version = data; }
    const VersionData& Version() const { return m_version; }
    int MajorVersion() const { return m_version.MajorVersion; }
    int MinorVersion() const { return m_version.MinorVersion; }
    int BugVersion() const { return m_version.BugVersion; }

    MenuBar* GetMenuBar() const { return m_menuBar; }
    void SetMenuBar(MenuBar* menuBar) { m_menuBar = menuBar; }

    FolderItem ExecutableFile() const;

    virtual void Event_Open() {}
    // Return True to cancel the quit.
    virtual bool Event_CancelClose() { return false; }

private:
    VersionData m_version;
    MenuBar* m_menuBar = nullptr;
};
