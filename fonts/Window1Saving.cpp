#include "fonts/TPSF.h"
#include "fonts/Window1.h"
#include "fonts/WindowOrtaneExtractFonts.h"
#include "framework/MessageDialog.h"
#include "framework/SaveDialog.h"

#include <cerrno>

void Window1::PBExtractFontFiles_Action(PushButton&) {
    WindowOrtaneExtractFonts::Instance().ShowWithin(*this);
    FolderItem source = TPSF::Resources()->Child(QStringLiteral("appfonts"), true);
    const Checked<FolderItem> destination =
        GetSaveFolderItem(QStringLiteral("special/any"), QStringLiteral("Liramond"));
    if (destination)
        source.CopyFileTo(*destination);
    // A quit during the dialog may have closed the notice already: it is not built again.
    if (auto* notice = Window::FindInstance<WindowOrtaneExtractFonts>())
        notice->Close();

    // A failed copy leaves nothing behind; the user learns what went wrong. One stopped by a
    // quit signal says nothing: the program is ending.
    if (destination && source.LastErrorCode() != 0 && source.LastErrorCode() != ECANCELED) {
        MessageDialog dialog;
        dialog.Icon = MessageDialog::IconKind::Caution;
        dialog.Message = QStringLiteral("The font files could not be saved to %1.")
                             .arg(destination->NativePath());
        dialog.Explanation = source.LastErrorMessage();
        dialog.ShowModalWithin(*this);
    }
}

bool Window1::FileSavethefontfiles_Action() {
    PBExtractFontFiles().Push();
    return true;
}
