#pragma once

#include "framework/MenuItem.h"

// The application's one menu bar, shared by the application and the main window.
class MainMenuBar : public MenuBar {
public:
    static MainMenuBar& Instance();

private:
    MainMenuBar();
    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Window

    template <class Kind>
    void AddItem(const QString& menuName, const QString& name, const QString& caption,
                 const QString& shortcut = QString());
    void AddTopMenu(const QString& name, const QString& caption);
};
