/*
 * Builds the program's main window as a shared instance. Layout attaches the main menu bar and
 * sets a fixed 710×664 window. CreateControls makes the specimen canvas with its scroll bar, the
 * hint label, the save and activate buttons, and the help icon with its label on top, wiring each
 * event to the matching handler. AddMenuHandlers ties the menu item named FileSavethefontfiles to
 * its action. Closing the window quits the application through Runtime.
 */
#include "fonts/Window1.h"

#include "framework/Runtime.h"
#include "shell/MainMenuBar.h"
#include "shell/Pictures.h"

Window1& Window1::Instance() {
    return SharedInstance<Window1>();
}

void Window1::Layout() {
    SetMenuBar(&MainMenuBar::Instance());
    ApplyProperties({.Width = 710,
                     .Height = 664,
                     .MinimumWidth = 64,
                     .MinimumHeight = 64,
                     .MaximumWidth = 32000,
                     .MaximumHeight = 32000,
                     .Type = Document,
                     .Title = QStringLiteral("Liramond"),
                     .HasCloseButton = true,
                     .HasMaximizeButton = false,
                     .HasMinimizeButton = true,
                     .Resizeable = false,
                     .Visible = true,
                     .BackgroundColor = QColor(226, 226, 226)});
}

void Window1::CreateControls() {
    CreateControls0();
}

void Window1::CreateControls0() {
    m_canvas1 = new Canvas(Content());
    AddControl(*m_canvas1, QStringLiteral("Canvas1"));
    // The canvas fills 700×600 from the top-left corner. This leaves a 10-pixel strip at x = 700
    // for the scroll bar, since 700 + 10 makes the window's 710 width.
    Canvas1().SetBackdrop(canvashandwriting());
    Canvas1().SetBounds(0, 0, 700, 600);
    Canvas1().SetAllowFocus(false);
    Canvas1().Paint = [this](Graphics& g) { Canvas1_Paint(Canvas1(), g); };
    // The wheel and press handlers return their boolean to the canvas. The paint handler returns
    // nothing.
    Canvas1().MouseWheel = [this](qint64 x, qint64 y, qint64 dx, qint64 dy) {
        return Canvas1_MouseWheel(Canvas1(), x, y, dx, dy);
    };
    Canvas1().MouseDown = [this](qint64 x, qint64 y) { return Canvas1_MouseDown(Canvas1(), x, y); };

    m_scrollBar1 = new ScrollBar(Content());
    AddControl(*m_scrollBar1, QStringLiteral("ScrollBar1"));
    // The range 0 to 9 with a line step of 1 gives ten positions. The page step of 20 is larger
    // than the whole range.
    ScrollBar1().SetBounds(700, 0, 10, 611);
    ScrollBar1().SetRange(0, 9);
    ScrollBar1().SetValue(0);
    ScrollBar1().SetLineStep(1);
    ScrollBar1().SetPageStep(20);
    ScrollBar1().SetAllowLiveScrolling(true);
    // With strong focus the scroll bar takes focus by both Tab and click, so it can start the tab
    // chain set at the end.
    ScrollBar1().setFocusPolicy(Qt::StrongFocus);
    ScrollBar1().ValueChanged = [this] { ScrollBar1_ValueChanged(ScrollBar1()); };
    ScrollBar1().MouseWheel = [this](qint64 x, qint64 y, qint64 dx, qint64 dy) {
        return ScrollBar1_MouseWheel(ScrollBar1(), x, y, dx, dy);
    };

    m_label1 = new Label(Content());
    AddControl(*m_label1, QStringLiteral("Label1"));
    // The bottom row sits at y = 621, below both the canvas, which ends at 600, and the scroll
    // bar, which ends at 611.
    Label1().SetBounds(20, 621, 180, 20);
    Label1().SetMultiline(false);
    Label1().SetTextAlignment(Label::AlignDefault);
    Label1().SetTextColor(Qt::black);
    Label1().SetTransparent(false);
    Label1().SetValue(QStringLiteral("Click on the font to try it out"));

    m_pbExtractFontFiles = new PushButton(Content());
    AddControl(*m_pbExtractFontFiles, QStringLiteral("PBExtractFontFiles"));
    // The save button spans x 251 to 428, leaving room for the help icon from 478 to 510.
    PBExtractFontFiles().SetBounds(251, 621, 177, 20);
    PBExtractFontFiles().SetCancel(false);
    PBExtractFontFiles().SetCaption(QStringLiteral("Save the font files"));
    PBExtractFontFiles().SetDefault(false);
    PBExtractFontFiles().Action = [this] { PBExtractFontFiles_Action(PBExtractFontFiles()); };

    m_pbActivate = new PushButton(Content());
    AddControl(*m_pbActivate, QStringLiteral("PbActivate"));
    // The activate button spans 560 to 700, so its right edge lines up with the canvas's.
    PbActivate().SetBounds(560, 621, 140, 20);
    PbActivate().SetCancel(false);
    PbActivate().SetCaption(QStringLiteral("Activate the fonts"));
    PbActivate().SetDefault(false);
    PbActivate().Action = [this] { PbActivate_Action(PbActivate()); };
    // The button handles both its press and its Open event.
    PbActivate().Open = [this] { PbActivate_Open(PbActivate()); };

    m_cvsInfo = new Canvas(Content());
    AddControl(*m_cvsInfo, QStringLiteral("CvsInfo"));
    CvsInfo().SetBackdrop(i1x());
    // The icon is 45 tall from y = 618, so it ends at 663, inside the window's 664.
    CvsInfo().SetBounds(478, 618, 32, 45);
    CvsInfo().SetAllowFocus(false);
    CvsInfo().MouseDown = [this](qint64 x, qint64 y) { return CvsInfo_MouseDown(CvsInfo(), x, y); };
    CvsInfo().MouseUp = [this](qint64 x, qint64 y) { CvsInfo_MouseUp(CvsInfo(), x, y); };

    // The label lies over the help icon as its child: positions are the window's, less the icon's.
    m_lblHelp = new Label(&CvsInfo());
    AddControl(*m_lblHelp, QStringLiteral("LblHelp"));
    // The label's window position (480, 645) becomes (2, 27) inside the icon.
    LblHelp().SetBounds(480 - 478, 645 - 618, 28, 20);
    LblHelp().SetMultiline(false);
    LblHelp().SetTextAlignment(Label::AlignCenter);
    LblHelp().SetTextColor(Qt::black);
    LblHelp().SetTransparent(true);
    LblHelp().SetValue(QStringLiteral("Help"));
    LblHelp().SetFontSize(10);
    // Presses on the label's pixels belong to the icon.
    LblHelp().setAttribute(Qt::WA_TransparentForMouseEvents);

    // Tab order follows the designed tab indexes; the canvases take no focus.
    setTabOrder(&ScrollBar1(), &PBExtractFontFiles());
    setTabOrder(&PBExtractFontFiles(), &PbActivate());
}

void Window1::AddMenuHandlers() {
    // The menu handler returns the action's boolean unchanged.
    AddMenuHandler(QStringLiteral("FileSavethefontfiles"),
                   [this] { return FileSavethefontfiles_Action(); });
}

// Closing the main window ends the application; the activation state is saved on the way out.
void Window1::Event_Close() {
    Runtime::Quit(0);
}

// These accessors dereference the pointers set in CreateControls0, so they are meant for use once
// the controls exist.
Canvas& Window1::Canvas1() const {
    return Kept(m_canvas1);
}
ScrollBar& Window1::ScrollBar1() const {
    return Kept(m_scrollBar1);
}
Label& Window1::Label1() const {
    return Kept(m_label1);
}
PushButton& Window1::PBExtractFontFiles() const {
    return Kept(m_pbExtractFontFiles);
}
PushButton& Window1::PbActivate() const {
    return Kept(m_pbActivate);
}
Canvas& Window1::CvsInfo() const {
    return Kept(m_cvsInfo);
}
Label& Window1::LblHelp() const {
    return Kept(m_lblHelp);
}
