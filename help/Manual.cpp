/*
 * The help window. It is reached through a shared instance, sized by Layout, and filled by
 * CreateControls with controls at fixed bounds. Each button's Action calls a handler through the
 * checked accessors, which throw NilObjectException once a control is gone. The web view's Open
 * event, raised while the window is being built, loads index.html from the bundle's resources
 * folder.
 */
#include "help/Manual.h"

#include "framework/MainBundle.h"
#include "framework/ShowURL.h"
#include "help/WebAddresses.h"
#include "shell/App.h"
#include "shell/Pictures.h"

Manual& Manual::Instance() {
    // Reuses the open window if there is one; otherwise it builds one, which runs Layout,
    // CreateControls and the Open events.
    return SharedInstance<Manual>();
}

void Manual::Layout() {
    // Resizeable is true, so the minimum and maximum apply to the content area, and Width and
    // Height are only its starting size.
    ApplyProperties({.Width = 778,
                     .Height = 602,
                     .MinimumWidth = 64,
                     .MinimumHeight = 64,
                     .MaximumWidth = 32000,
                     .MaximumHeight = 32000,
                     .Type = Document,
                     .Title = QStringLiteral("Liramond Help/Manual"),
                     .HasCloseButton = true,
                     .HasMaximizeButton = false,
                     .HasMinimizeButton = true,
                     .Resizeable = true,
                     .Visible = true,
                     .BackgroundColor = QColor(255, 255, 255)});
}

void Manual::CreateControls() {
    CreateControls0();
}

// Controls sit at fixed places: resizing the window moves or sizes none of them.
void Manual::CreateControls0() {
    // The control's parent is the content area, so it is deleted with the window. The kept pointer
    // then reads null, and the accessor throws.
    m_canvas1 = new Canvas(Content());
    // Registering the control lets Build raise its Open event and lets ControlByName find it.
    AddControl(*m_canvas1, QStringLiteral("Canvas1"));
    Canvas1().SetBackdrop(tessilonbutton());
    Canvas1().SetBounds(325, 14, 111, 34);
    Canvas1().SetAllowFocus(false);

    m_pushButton1 = new PushButton(Content());
    AddControl(*m_pushButton1, QStringLiteral("PushButton1"));
    PushButton1().SetBounds(35, 562, 80, 20);
    // Escape closes the window as Return does: OK is its only way out.
    PushButton1().SetCancel(true);
    PushButton1().SetCaption(QStringLiteral("OK"));
    // Return also triggers OK, so both keys close the window.
    PushButton1().SetDefault(true);
    // The handler goes through the accessor, so a press after the button is gone throws instead of
    // using a dangling pointer.
    PushButton1().Action = [this] { PushButton1_Action(PushButton1()); };

    m_label2 = new Label(Content());
    AddControl(*m_label2, QStringLiteral("Label2"));
    Label2().SetBounds(296, 49, 185, 47);
    Label2().SetMultiline(false);
    Label2().SetTextAlignment(Label::AlignCenter);
    Label2().SetTextColor(QColor(1, 1, 1));
    Label2().SetTransparent(false);
    Label2().SetValue(QStringLiteral("Tessilon, 7 rue Verte\r99990 Val-Morin, France\r"));

    m_pushButton2 = new PushButton(Content());
    AddControl(*m_pushButton2, QStringLiteral("PushButton2"));
    PushButton2().SetBounds(567, 562, 191, 20);
    PushButton2().SetCancel(false);
    PushButton2().SetCaption(QStringLiteral("Visit our web site"));
    PushButton2().SetDefault(false);
    PushButton2().Action = [this] { PushButton2_Action(PushButton2()); };

    m_webviewer = new HTMLViewer(Content());
    AddControl(*m_webviewer, QStringLiteral("Webviewer"));
    Webviewer().SetBounds(35, 108, 708, 418);
    Webviewer().SetTransparent(true);
    // The menu handlers capture this reference, so they must not outlive the view.
    HTMLViewer& view = Webviewer();
    // They take no command, so the Edit items follow the view's own text handling.
    const auto takesNone = [] { return false; };
    view.AddMenuHandler(
        QStringLiteral("EditClear"), [&view] { return view.EditClear_Action(); }, takesNone);
    view.AddMenuHandler(
        QStringLiteral("EditCopy"), [&view] { return view.EditCopy_Action(); }, takesNone);
    view.AddMenuHandler(
        QStringLiteral("EditCut"), [&view] { return view.EditCut_Action(); }, takesNone);
    view.AddMenuHandler(
        QStringLiteral("EditPaste"), [&view] { return view.EditPaste_Action(); }, takesNone);
    view.AddMenuHandler(
        QStringLiteral("EditSelectAll"), [&view] { return view.EditSelectAll_Action(); },
        takesNone);
    // Build raises this event after CreateControls has made every control, so the accessors
    // already succeed.
    Webviewer().Open = [this] { Webviewer_Open(Webviewer()); };

    m_pbContact = new PushButton(Content());
    AddControl(*m_pbContact, QStringLiteral("PbContact"));
    PbContact().SetBounds(308, 562, 163, 20);
    PbContact().SetCancel(false);
    PbContact().SetCaption(QStringLiteral("Contact Support"));
    PbContact().SetDefault(false);
    PbContact().Action = [this] { PbContact_Action(PbContact()); };
}

void Manual::PushButton1_Action(PushButton&) {
    // While the window is open, Instance returns this same window. Closing it removes the shared
    // instance, so the next Instance call builds a fresh window.
    Manual::Instance().Close();
}

void Manual::PushButton2_Action(PushButton&) {
    ShowURL(QString::fromLatin1(WebAddresses::WebSite));
}

// The manual lies in the bundle's resources folder, found from the executable's place by the
// main-bundle lookup; the view reads no file outside it. A missing page is the view's to show;
// nothing is reported here.
void Manual::Webviewer_Open(HTMLViewer&) {
    const FolderItem resources(MainBundle::ResourcePath());
    const FolderItem page = resources.Child(QStringLiteral("index.html"), true);
    // The root is set before loading, so the page's own links resolve within the resources folder.
    Webviewer().SetLocalRoot(resources.NativePath());
    Webviewer().LoadURL(page.URLPath());
}

void Manual::PbContact_Action(PushButton&) {
    ShowURL(QString::fromLatin1(WebAddresses::SupportForm));
}

Canvas& Manual::Canvas1() const {
    // Throws NilObjectException when the control has not been made yet or has been deleted.
    return Kept(m_canvas1);
}
PushButton& Manual::PushButton1() const {
    return Kept(m_pushButton1);
}
Label& Manual::Label2() const {
    return Kept(m_label2);
}
PushButton& Manual::PushButton2() const {
    return Kept(m_pushButton2);
}
HTMLViewer& Manual::Webviewer() const {
    return Kept(m_webviewer);
}
PushButton& Manual::PbContact() const {
    return Kept(m_pbContact);
}
