#include "fonts/FontTable.h"
#include "fonts/Play.h"
#include "framework/MainBundle.h"
#include "framework/MessageDialog.h"
#include "plugins/shellcommand/Shell.h"
#include "shell/App.h"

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

    // A failed installation is not passed over in silence.
    if (sh.ExitCode() != 0) {
        MessageDialog failed;
        failed.Icon = MessageDialog::IconKind::Stop;
        failed.Message = QStringLiteral("The font “%1” could not be installed.").arg(family);
        failed.Explanation = sh.Result().trimmed();
        if (failed.Explanation.isEmpty())
            failed.Explanation =
                QStringLiteral("The installer ended with status %1.").arg(sh.ExitCode());
        failed.ShowModalWithin(Play::Instance());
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
