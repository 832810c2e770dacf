#pragma once

#include "framework/Canvas.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/Window.h"
#include "plugins/htmlview/HTMLViewer.h"

// The help window: the bundle's HTML manual under the maker's picture and postal address, with
// buttons for the web site and the support form.
class Manual : public Window {
    Q_OBJECT
public:
    static Manual& Instance();

    Canvas& Canvas1() const;
    PushButton& PushButton1() const;
    Label& Label2() const;
    PushButton& PushButton2() const;
    HTMLViewer& Webviewer() const;
    PushButton& PbContact() const;

    void PushButton1_Action(PushButton& sender);
    void PushButton2_Action(PushButton& sender);
    void Webviewer_Open(HTMLViewer& sender);
    void PbContact_Action(PushButton& sender);

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void CreateControls0();

    // The controls, kept by type once made.
    QPointer<Canvas> m_canvas1;
    QPointer<PushButton> m_pushButton1;
    QPointer<Label> m_label2;
    QPointer<PushButton> m_pushButton2;
    QPointer<HTMLViewer> m_webviewer;
    QPointer<PushButton> m_pbContact;
};
