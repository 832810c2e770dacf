#pragma once

#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/TextArea.h"
#include "framework/Window.h"

// The trial window: a sample text in the font of the specimen row clicked, with OK to install
// that font and Cancel to come back.
class Play : public Window {
    Q_OBJECT
public:
    static Play& Instance();

    TextArea& TextArea1() const;
    PushButton& PushButton1() const;
    Label& Label1() const;
    PushButton& PushButton2() const;

    void TextArea1_Open(TextArea& sender);
    bool TextArea1_KeyDown(TextArea& sender, const QString& key);
    void TextArea1_KeyUp(TextArea& sender, const QString& key);
    void PushButton1_Action(PushButton& sender);
    void PushButton2_Action(PushButton& sender);

    // Shows the whole text in the family at App.fonte and records it in App.police, so that OK
    // installs the font the window shows.
    void ShowFamilyOfFonte();

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void CreateControls0();

    // The controls, kept by type once made.
    QPointer<TextArea> m_textArea1;
    QPointer<PushButton> m_pushButton1;
    QPointer<Label> m_label1;
    QPointer<PushButton> m_pushButton2;
};
