/*
 * Builds the notice window. Instance hands out one shared window, Layout sets its size and sheet
 * type, and CreateControls makes its single multiline label with the notice text. The label is
 * held through a guarded pointer and reached through Label1.
 */
#include "fonts/WindowOrtaneExtractFonts.h"

WindowOrtaneExtractFonts& WindowOrtaneExtractFonts::Instance() {
    return SharedInstance<WindowOrtaneExtractFonts>();
}

void WindowOrtaneExtractFonts::Layout() {
    ApplyProperties({.Width = 406,
                     .Height = 186,
                     .MinimumWidth = 64,
                     .MinimumHeight = 64,
                     .MaximumWidth = 32000,
                     .MaximumHeight = 32000,
                     .Type = Sheet,
                     .Title = QStringLiteral("Untitled"),
                     .HasCloseButton = true,
                     .HasMaximizeButton = true,
                     .HasMinimizeButton = true,
                     .Resizeable = true,
                     .Visible = true,
                     .BackgroundColor = std::nullopt});
}

void WindowOrtaneExtractFonts::CreateControls() {
    CreateControls0();
}

void WindowOrtaneExtractFonts::CreateControls0() {
    // m_label1 is a QPointer, so it becomes null once the label is destroyed rather than left
    // dangling.
    m_label1 = new Label(Content());
    AddControl(*m_label1, QStringLiteral("Label1"));
    // The label runs from 20 to 386 across the 406-wide window, which leaves 20 pixels on each
    // side, and from 20 to 184 of the 186 pixels of height.
    Label1().SetBounds(20, 20, 366, 164);
    Label1().SetMultiline(true);
    Label1().SetTextAlignment(Label::AlignDefault);
    Label1().SetTextColor(Qt::black);
    Label1().SetTransparent(true);
    Label1().SetFontSize(0);
    // Paragraphs in this text are separated by a pair of carriage returns (\r\r), not by newlines.
    Label1().SetValue(QStringLiteral(
        "This feature is for users who are already familiar with installing and manipulating "
        "fonts.\r\rYou are going to extract all the fonts from the application, so you can drag "
        "them all into Font Book, or pass them to a typesetter or printing office.\r\rSelect the "
        "place where to extract the fonts and click \"Save\""));
}

Label& WindowOrtaneExtractFonts::Label1() const {
    return Kept(m_label1);
}
