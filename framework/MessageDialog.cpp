#include "MessageDialog.h"

#include "Window.h"

#include <QMessageBox>
#include <QPushButton>

MessageDialog::Pressed MessageDialog::ShowModal() const {
    return Show(nullptr);
}

MessageDialog::Pressed MessageDialog::ShowModalWithin(Window& parent) const {
    return Show(&parent);
}

MessageDialog::Pressed MessageDialog::Show(Window* parent) const {
    static const QMessageBox::Icon kIcons[] = {QMessageBox::Information, QMessageBox::Warning,
                                               QMessageBox::Critical, QMessageBox::Question};
    QMessageBox box(parent);
    box.setIcon(Icon >= 0 && Icon < 4 ? kIcons[Icon] : QMessageBox::NoIcon);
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
    if (action)
        box.setDefaultButton(action);
    box.exec();
    if (box.clickedButton() == action)
        return Pressed::Action;
    if (!box.clickedButton() || box.clickedButton() == cancel)
        return Pressed::Cancel;
    return Pressed::Alternate;
}
