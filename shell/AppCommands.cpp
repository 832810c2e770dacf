#include "fonts/Module1.h"
#include "fonts/Window1.h"
#include "framework/MessageDialog.h"
#include "help/Manual.h"
#include "shell/App.h"

bool App::WindowManual_Action() {
    Manual::Instance().Show();
    return true;
}

bool App::WindowMainwindow_Action() {
    Window1::Instance().Show();
    return true;
}

bool App::WindowAboutLiramond_Action() {
    MessageDialog about;
    about.Icon = MessageDialog::IconKind::Note;
    about.ActionButton.Caption = QStringLiteral("OK");
    about.CancelButton.Visible = false;
    about.AlternateActionButton.Visible = false;
    // ::App() is the accessor; inside the class, App() would make a new object.
    about.Message = QStringLiteral("Liramond App Version ") +
                    QString::number(::App().MajorVersion()) + QStringLiteral(".") +
                    QString::number(::App().MinorVersion()) + QString::number(::App().BugVersion());
    about.Explanation = Version().LongVersion;
    about.ShowModal();
    return true;
}

// The activation flag outlives the run in its state file; the quit always goes on.
bool App::Event_CancelClose() {
    Module1::isActivated(Module1::Activated);
    return false;
}
