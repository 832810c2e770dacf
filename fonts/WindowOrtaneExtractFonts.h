#pragma once

#include "framework/Label.h"
#include "framework/Window.h"

// The notice shown over the main window while the user picks where to save the font files.
class WindowOrtaneExtractFonts : public Window {
    Q_OBJECT
public:
    static WindowOrtaneExtractFonts& Instance();

    Label& Label1() const;

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void CreateControls0();

    // The controls, kept by type once made.
    QPointer<Label> m_label1;
};
