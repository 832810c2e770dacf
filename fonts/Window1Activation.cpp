#include "fonts/FontTable.h"
#include "fonts/Module1.h"
#include "fonts/TPSF.h"
#include "fonts/Window1.h"
#include "framework/FolderItem.h"
#include "framework/MessageDialog.h"
#include "framework/Runtime.h"
#include "plugins/fontactivation/FontActivation.h"

#include <QPointer>

namespace {
QString CaptionFor(bool activated) {
    return activated ? QStringLiteral("Deactivate fonts") : QStringLiteral("Activate fonts");
}

// What one click did to the font files.
struct Outcome {
    QStringList missing;
    QList<QPair<QString, QStringList>> failed; // each reason with its files, in list order
    int done = 0;
    bool folderRead = true; // fontconfig reads the folder that the links are in
    bool IsComplete() const { return missing.isEmpty() && failed.isEmpty(); }
    void Failed(const QString& file, const QString& reason) {
        for (auto& [why, files] : failed)
            if (why == reason) {
                files << file;
                return;
            }
        failed.append({reason, {file}});
    }
};

MessageDialog Sheet(MessageDialog::IconKind icon, const QString& message,
                    const QStringList& explanation) {
    MessageDialog dialog;
    dialog.Icon = icon;
    dialog.ActionButton = {QStringLiteral("OK"), true};
    dialog.CancelButton.Visible = false;
    dialog.AlternateActionButton.Visible = false;
    dialog.Message = message;
    dialog.Explanation = explanation.join(QLatin1Char('\n'));
    return dialog;
}

// The files that were not activated or deactivated, and why.
QStringList Shortfall(const Outcome& outcome) {
    QStringList lines;
    if (!outcome.missing.isEmpty())
        lines << QStringLiteral("Missing from the application: %1.")
                     .arg(outcome.missing.join(QStringLiteral(", ")));
    for (const auto& [reason, files] : outcome.failed)
        lines << QStringLiteral("%1: %2.").arg(files.join(QStringLiteral(", ")), reason);
    if (!outcome.failed.isEmpty())
        lines << QStringLiteral("The font folder is %1.").arg(FontActivation::FontFolder());
    return lines;
}

// Links in a folder that fontconfig does not read reach no application.
QString UnreadFolder(const QString& fonts) {
    return QStringLiteral("%1 linked into the folder %2, but this system's font configuration "
                          "(fontconfig) does not read that folder. Adding it to fontconfig's font "
                          "folders makes them appear in your applications.")
        .arg(fonts, FontActivation::FontFolder());
}

MessageDialog Confirmation(const Outcome& outcome) {
    if (outcome.IsComplete() && outcome.folderRead)
        return Sheet(MessageDialog::IconKind::Note,
                     QStringLiteral("All fonts in the app have been activated."),
                     {QStringLiteral("They now appear in the all standard applications Fonts "
                                     "menu. ")});
    if (outcome.IsComplete())
        return Sheet(MessageDialog::IconKind::Caution,
                     QStringLiteral("The fonts were linked, but applications will not list them."),
                     {UnreadFolder(QStringLiteral("They were"))});
    // Saying that all fonts were activated would be untrue: name the files that were not.
    if (outcome.done == 0)
        return Sheet(MessageDialog::IconKind::Caution,
                     QStringLiteral("The fonts could not be activated."), Shortfall(outcome));
    return Sheet(MessageDialog::IconKind::Caution,
                 QStringLiteral("Some fonts could not be activated."),
                 Shortfall(outcome)
                     << QString()
                     << (outcome.folderRead
                             ? QStringLiteral("The other fonts now appear in the Fonts menu of "
                                              "all standard applications.")
                             : UnreadFolder(QStringLiteral("The other fonts were"))));
}

MessageDialog DeactivationFailure(const Outcome& outcome) {
    return Sheet(MessageDialog::IconKind::Stop,
                 outcome.done == 0 ? QStringLiteral("The fonts could not be deactivated.")
                                   : QStringLiteral("Some fonts could not be deactivated."),
                 Shortfall(outcome)
                     << QString()
                     << QStringLiteral(
                            "The application will now quit. The fonts still count as activated, so "
                            "\"Deactivate fonts\" can be tried again after the next start."));
}
} // namespace

void Window1::PbActivate_Action(PushButton& sender) {
    const bool activating = !Module1::Activated;
    // A quit request during a yield closes this window and may delete it.
    const QPointer<Window1> self(this);
    const QPointer<PushButton> button(&sender);
    Outcome outcome;
    {
        // One refresh of fontconfig's cache for the whole click, not one per file.
        const FontActivation::Batch batch;
        // Taken once: it is the same folder for every item.
        const FolderItem fonts = TPSF::Resources()->Child(QStringLiteral("appFonts"), true);
        // Thirteen items, the last one empty; the loop yields after every one.
        for (const QString& item : FontTable::FileList().split(QLatin1Char('\n'))) {
            if (!item.isEmpty()) {
                const FolderItem file = fonts.Child(item, true);
                QString reason;
                // A file gone from the bundle may still have its link: deactivating removes it
                // all the same.
                if (activating && !file.Exists())
                    outcome.missing << item;
                else if (activating ? Module1::RegisterFontForURL(file.ShellPath(), &reason)
                                    : Module1::UnRegisterFontForURL(file.ShellPath(), &reason))
                    ++outcome.done;
                else
                    outcome.Failed(item, reason);
            }
            Runtime::DoEvents();
            // The application is quitting (a logout): it has saved the state, which the links
            // made so far keep True. No more are made, so that the state stays right.
            if (Runtime::IsQuitting())
                break;
        }
    }
    if (Runtime::IsQuitting())
        return;
    if (activating && outcome.done > 0)
        outcome.folderRead = FontActivation::FontFolderIsRead();
    if (activating && outcome.done == 0) {
        // Nothing was activated: the state stays as it was.
        if (self)
            Confirmation(outcome).ShowModalWithin(*self);
        return;
    }
    if (!activating && !outcome.failed.isEmpty()) {
        // A font that could not be deactivated is still active: the state keeps saying so, so
        // that the next start offers to deactivate again. Then the application quits.
        Module1::isActivated(true);
        if (self)
            DeactivationFailure(outcome).ShowModalWithin(*self);
        Runtime::Quit(0);
        return;
    }
    if (button)
        button->SetCaption(CaptionFor(activating));
    Module1::isActivated(activating);
    Module1::Activated = activating;
    if (activating && self)
        Confirmation(outcome).ShowModalWithin(*self);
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
