#pragma once

#include "framework/Canvas.h"
#include "framework/Label.h"
#include "framework/MenuItem.h"
#include "framework/PushButton.h"
#include "framework/ScrollBar.h"
#include "framework/Window.h"

// The main window: the scrollable specimen of the twelve fonts, the activate button, the button
// that saves the font files and the help icon. Closing it quits the application.
class Window1 : public Window {
    Q_OBJECT
public:
    static Window1& Instance();

    Canvas& Canvas1() const;
    ScrollBar& ScrollBar1() const;
    Label& Label1() const;
    PushButton& PBExtractFontFiles() const;
    PushButton& PbActivate() const;
    Canvas& CvsInfo() const;
    Label& LblHelp() const;

    // Specimen view.
    void Canvas1_Paint(Canvas& sender, Graphics& g);
    bool Canvas1_MouseWheel(Canvas& sender, qint64 x, qint64 y, qint64 deltaX, qint64 deltaY);
    bool Canvas1_MouseDown(Canvas& sender, qint64 x, qint64 y);
    void ScrollBar1_ValueChanged(ScrollBar& sender);
    bool ScrollBar1_MouseWheel(ScrollBar& sender, qint64 x, qint64 y, qint64 deltaX, qint64 deltaY);

    // Saving the font files.
    void PBExtractFontFiles_Action(PushButton& sender);
    bool FileSavethefontfiles_Action();

    // Activating and deactivating the fonts.
    void PbActivate_Action(PushButton& sender);
    void PbActivate_Open(PushButton& sender);
    void ActivateButton();

    // Help icon.
    bool CvsInfo_MouseDown(Canvas& sender, qint64 x, qint64 y);
    void CvsInfo_MouseUp(Canvas& sender, qint64 x, qint64 y);

    MenuItem& WindowMenu() const;
    ApplicationMenuItem& WindowAboutLiramond() const;
    MenuItem& WindowMainwindow() const;
    MenuItem& WindowManual() const;
    MenuItem& EditMenu() const;
    MenuItem& EditSelectAll() const;
    MenuItem& EditSeparator2() const;
    MenuItem& EditClear() const;
    MenuItem& EditPaste() const;
    MenuItem& EditCopy() const;
    MenuItem& EditCut() const;
    MenuItem& EditSeparator1() const;
    MenuItem& EditUndo() const;
    MenuItem& FileMenu() const;
    MenuItem& FileSavethefontfiles() const;
    QuitMenuItem& FileQuit() const;

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    void CreateControls0();

    // The controls, kept by type once made.
    QPointer<Canvas> m_canvas1;
    QPointer<ScrollBar> m_scrollBar1;
    QPointer<Label> m_label1;
    QPointer<PushButton> m_pbExtractFontFiles;
    QPointer<PushButton> m_pbActivate;
    QPointer<Canvas> m_cvsInfo;
    QPointer<Label> m_lblHelp;
    template <class Kind> Kind& MenuItemNamed(const QString& name) const;
};
