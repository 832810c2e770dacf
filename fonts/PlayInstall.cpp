#include "fonts/FontTable.h"
#include "fonts/Play.h"
#include "framework/MainBundle.h"
#include "framework/MessageDialog.h"
#include "plugins/shellcommand/Shell.h"
#include "shell/App.h"

namespace {
// sesame.sh's status when the font is in place but fontconfig's cache could not be refreshed.
constexpr int kInstalledCacheNotRefreshed = 10;
} // namespace

// OK: the bundle's installer script installs the font file of the row clicked last.
void Play::PushButton1_Action(PushButton&) {
    Shell sh;
    // The bundle's resources folder, from the executable's place by the main-bundle lookup.
    const FolderItem resources(MainBundle::ResourcePath());
    const FolderItem script = resources.Child(QStringLiteral("sesame.sh"), true);
    const FolderItem fontFolder = resources.Child(QStringLiteral("Liramond"), true);
    const QString family = FontTable::Family(App().fonte);
    const QString fileName = FontTable::FileOf(family);
    // Both paths come in shell form, so no folder name can add words or commands of its own.
    sh.Execute(script.ShellPath() + QStringLiteral(" ") + fontFolder.ShellPath() +
               QStringLiteral("/") + fileName);

    // An installation that failed, or did only half, is not passed over in silence.
    if (sh.ExitCode() != 0) {
        const QString why = sh.Result().trimmed();
        MessageDialog told;
        if (sh.ExitCode() == kInstalledCacheNotRefreshed) {
            told.Icon = MessageDialog::IconKind::Caution;
            told.Message = QStringLiteral("The font “%1” was installed.").arg(family);
            told.Explanation = QStringLiteral("Applications may list it only after they restart.");
            if (!why.isEmpty())
                told.Explanation += QStringLiteral("\n\n") + why;
        } else {
            told.Icon = MessageDialog::IconKind::Stop;
            told.Message = QStringLiteral("The font “%1” could not be installed.").arg(family);
            told.Explanation =
                why.isEmpty()
                    ? QStringLiteral("The installer ended with status %1.").arg(sh.ExitCode())
                    : why;
        }
        told.ShowModalWithin(Play::Instance());
        // A quit while the message was up has closed the window already; nothing to rebuild.
        if (auto* open = Window::FindInstance<Play>())
            open->Close();
        return;
    }
    Play::Instance().Close();
}

// Cancel: back to the main window, nothing installed.
void Play::PushButton2_Action(PushButton&) {
    Play::Instance().Close();
}
