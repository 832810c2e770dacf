#include "FolderItem.h"
#include "MessageDialog.h"
#include "Module1.h"
#include "Runtime.h"
#include "TPSF.h"
#include "Window1.h"

#include <QPointer>

namespace {
// The font table's files in its order, each ended by a line feed.
const QString kFontFiles = QStringLiteral("Brisvane.ttf\n"
                                          "Cordelin.ttf\n"
                                          "Dorvessa.ttf\n"
                                          "Elvask.ttf\n"
                                          "Fennoch.ttf\n"
                                          "Galvire.ttf\n"
                                          "Hestrin.ttf\n"
                                          "Iverlach.ttf\n"
                                          "Jorvanne.ttf\n"
                                          "JorvanneBold.ttf\n"
                                          "JorvanneBoldItalic.ttf\n"
                                          "JorvanneItalic.ttf\n");

QString CaptionFor(bool activated) {
    return activated ? QStringLiteral("Deactivate fonts") : QStringLiteral("Activate fonts");
}

struct Shortfall {
    QStringList missing;
    QStringList failed;
    int activated = 0;
    bool IsEmpty() const { return missing.isEmpty() && failed.isEmpty(); }
};

MessageDialog Confirmation(const Shortfall& shortfall) {
    MessageDialog dialog;
    dialog.Icon = 0;
    dialog.ActionButton = {QStringLiteral("OK"), true};
    dialog.CancelButton.Visible = false;
    dialog.AlternateActionButton.Visible = false;
    if (shortfall.IsEmpty()) {
        dialog.Message = QStringLiteral("All fonts in the app have been activated.");
        dialog.Explanation =
            QStringLiteral("They now appear in the all standard applications Fonts menu. ");
        return dialog;
    }
    // Saying that all fonts were activated would be untrue: name the files that were not.
    dialog.Icon = 1;
    dialog.Message = QStringLiteral("Some fonts could not be activated.");
    QStringList lines;
    if (!shortfall.missing.isEmpty())
        lines << QStringLiteral("Missing from the application: %1.")
                     .arg(shortfall.missing.join(QStringLiteral(", ")));
    if (!shortfall.failed.isEmpty())
        lines << QStringLiteral("Could not be activated: %1. The system log tells more.")
                     .arg(shortfall.failed.join(QStringLiteral(", ")));
    if (shortfall.activated > 0)
        lines << QStringLiteral("The other fonts now appear in the Fonts menu of all standard "
                                "applications.");
    dialog.Explanation = lines.join(QLatin1Char('\n'));
    return dialog;
}
} // namespace

void Window1::PbActivate_Action(PushButton& sender) {
    const bool activating = !Module1::Activated;
    // A failed deactivation asks the application to quit, which closes this window and may
    // delete it during a yield; the loop goes on without touching it.
    const QPointer<Window1> self(this);
    const QPointer<PushButton> button(&sender);
    Shortfall shortfall;
    // Thirteen items, the last one empty; the loop yields after every one.
    for (const QString& item : kFontFiles.split(QLatin1Char('\n'))) {
        if (!item.isEmpty()) {
            const FolderItem file =
                TPSF::Resources()->Child(QStringLiteral("appFonts"), true).Child(item, true);
            if (!file.Exists())
                shortfall.missing << item;
            else if (!activating)
                Module1::UnRegisterFontForURL(file.ShellPath());
            else if (Module1::RegisterFontForURL(file.ShellPath()))
                ++shortfall.activated;
            else
                shortfall.failed << item;
        }
        Runtime::DoEvents();
    }
    if (button)
        button->SetCaption(CaptionFor(activating));
    Module1::isActivated(activating);
    Module1::Activated = activating;
    if (activating && self)
        Confirmation(shortfall).ShowModalWithin(*self);
}

void Window1::PbActivate_Open(PushButton& sender) {
    sender.SetCaption(CaptionFor(Module1::Activated));
}

void Window1::ActivateButton() {
    PbActivate().SetCaption(CaptionFor(Module1::Activated));
}

void Window1::Event_Open() {
    Module1::Activated = Module1::isActivated();
    ActivateButton();
}
