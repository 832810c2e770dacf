/*
 * Shows the dialog's settings as a QMessageBox and maps the button clicked back to Pressed. Both
 * public calls go through Show, which differs only in parent and modality.
 */
#include "framework/MessageDialog.h"

#include "framework/Window.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
QMessageBox::Icon BoxIcon(MessageDialog::IconKind icon) {
    switch (icon) {
    case MessageDialog::IconKind::Note:
        return QMessageBox::Information;
    case MessageDialog::IconKind::Caution:
        return QMessageBox::Warning;
    case MessageDialog::IconKind::Stop:
        return QMessageBox::Critical;
    case MessageDialog::IconKind::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the four named kinds.
    return QMessageBox::NoIcon;
}
} // namespace

MessageDialog::Pressed MessageDialog::ShowModal() const {
    return Show(nullptr);
}

MessageDialog::Pressed MessageDialog::ShowModalWithin(Window& parent) const {
    return Show(&parent);
}

MessageDialog::Pressed MessageDialog::Show(Window* parent) const {
    QMessageBox box(parent);
    box.setIcon(BoxIcon(Icon));
    box.setText(Message);
    box.setInformativeText(Explanation);
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QPushButton* action = ActionButton.Visible
                              ? box.addButton(ActionButton.Caption, QMessageBox::AcceptRole)
                              : nullptr;
    QPushButton* cancel = CancelButton.Visible
                              ? box.addButton(CancelButton.Caption, QMessageBox::RejectRole)
                              : nullptr;
    if (AlternateActionButton.Visible)
        box.addButton(AlternateActionButton.Caption, QMessageBox::DestructiveRole);
    // The action button, when shown, is the one that Return presses.
    if (action)
        box.setDefaultButton(action);
    box.exec();
    if (box.clickedButton() == action)
        return Pressed::Action;
    // With the action button shown, a box closed without any click counts as Cancel. Any other
    // button clicked can only be the alternate one.
    if (!box.clickedButton() || box.clickedButton() == cancel)
        return Pressed::Cancel;
    return Pressed::Alternate;
}
