#include "MessageDialog.h"
#include "Play.h"
#include "shell/App.h"
#include "shellcommand/Shell.h"

#include <QStringList>

// OK: the bundle's installer script installs the font file of the row clicked last.
void Play::PushButton1_Action(PushButton&) {
    Shell sh;
    const QStringList fileNames = {QString(),
                                   QStringLiteral("Brisvane.ttf"),
                                   QStringLiteral("Cordelin.ttf"),
                                   QStringLiteral("Dorvessa.ttf"),
                                   QStringLiteral("Elvask.ttf"),
                                   QStringLiteral("Fennoch.ttf"),
                                   QStringLiteral("Galvire.ttf"),
                                   QStringLiteral("Hestrin.ttf"),
                                   QStringLiteral("Iverlach.ttf"),
                                   QStringLiteral("Jorvanne.ttf"),
                                   QStringLiteral("JorvanneBold.ttf"),
                                   QStringLiteral("JorvanneBoldItalic.ttf"),
                                   QStringLiteral("JorvanneItalic.ttf")};
    const FolderItem script = App()
                                  .ExecutableFile()
                                  .Parent()
                                  ->Parent()
                                  ->Child(QStringLiteral("Resources"), true)
                                  .Child(QStringLiteral("sesame.sh"), true);
    const FolderItem fontFolder = App()
                                      .ExecutableFile()
                                      .Parent()
                                      ->Parent()
                                      ->Child(QStringLiteral("Resources"), true)
                                      .Child(QStringLiteral("Liramond"), true);
    const QString fileName = fileNames.value(App().fonte);
    // Both paths come in shell form, so no folder name can add words or commands of its own.
    sh.Execute(script.ShellPath() + QStringLiteral(" ") + fontFolder.ShellPath() +
               QStringLiteral("/") + fileName);

    // A failed installation is not passed over in silence.
    if (sh.ExitCode() != 0) {
        MessageDialog failed;
        failed.Icon = 2;
        failed.Message = QStringLiteral("The font “%1” could not be installed.")
                             .arg(fileName.section(QLatin1Char('.'), 0, 0));
        failed.Explanation = sh.Result().trimmed();
        if (failed.Explanation.isEmpty())
            failed.Explanation =
                QStringLiteral("The installer ended with status %1.").arg(sh.ExitCode());
        failed.ShowModalWithin(Play::Instance());
    }
    Play::Instance().Close();
}

// Cancel: back to the main window, nothing installed.
void Play::PushButton2_Action(PushButton&) {
    Play::Instance().Close();
}
