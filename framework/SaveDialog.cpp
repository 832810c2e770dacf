/*
 * A save dialog on Qt's widget-based file dialog whose accept() reads the typed name itself. A
 * typed folder path opens that folder, and an existing plain name must pass MayReplace. The
 * absolute result is kept for ChosenPath, which GetSaveFolderItem turns into a checked folder
 * item, or none on cancel.
 */
#include "framework/SaveDialog.h"

#include "framework/Trash.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

SaveDialog::SaveDialog(const QString& defaultName, QWidget* parent)
    : QFileDialog(parent) {
    // Qt's own dialog on every platform, so that it behaves the same everywhere.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setDirectory(QDir::homePath());
    selectFile(defaultName);
}

QLineEdit* SaveDialog::NameEdit() const {
    return findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

bool SaveDialog::IsPlainName(const QString& typed) {
    // "Notes" is plain; "docs/x", "..", "~" and "~notes" are not, and only such non-plain names
    // open a folder in accept().
    return !typed.contains(QLatin1Char('/')) && typed != QLatin1String(".") &&
           typed != QLatin1String("..") && !typed.startsWith(QLatin1Char('~'));
}

// What the user typed, as an absolute path: relative to the folder shown, "~" the home folder.
QString SaveDialog::TypedPath(const QString& typed) const {
    QString path = typed;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path.replace(0, 1, QDir::homePath());
    // Relative text joins the shown folder and is cleaned: "../b" typed in /home/u/docs gives
    // /home/u/b.
    return QDir::cleanPath(directory().absoluteFilePath(path));
}

bool SaveDialog::MayReplace(const QFileInfo& item) {
    // A path that contains the home folder is refused before any question, so the home folder
    // cannot be the item sent to the Trash.
    if (Trash::HoldsHomeFolder(item.absoluteFilePath())) {
        QMessageBox refusal(QMessageBox::Warning, windowTitle(),
                            tr("“%1” cannot be replaced.").arg(item.fileName()), QMessageBox::Ok,
                            this);
        refusal.setInformativeText(
            tr("It holds your home folder. Choose another name or another place."));
        refusal.exec();
        return false;
    }
    QMessageBox question(QMessageBox::Warning, windowTitle(),
                         tr("“%1” already exists. Do you want to replace it?").arg(item.fileName()),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::No);
    question.setInformativeText(tr("The existing item will be moved to the Trash."));
    return question.exec() == QMessageBox::Yes;
}

// The typed text decides, not the entry that the list selects while the user types.
void SaveDialog::accept() {
    QLineEdit* nameEdit = NameEdit();
    const QString typed = nameEdit ? nameEdit->text() : QString();
    if (typed.isEmpty()) {
        QFileDialog::accept();
        if (result() == QDialog::Accepted)
            m_chosenPath = selectedFiles().value(0);
        return;
    }
    const QFileInfo chosen(TypedPath(typed));
    // A folder reached by a path opens, and the dialog stays up with an empty name; a plain folder
    // name falls through to the replace question.
    if (chosen.isDir() && !IsPlainName(typed)) {
        setDirectory(chosen.absoluteFilePath());
        nameEdit->clear();
        return;
    }
    if (chosen.exists() && !MayReplace(chosen))
        return;
    m_chosenPath = chosen.absoluteFilePath();
    // QDialog::accept rather than QFileDialog's, so Qt's checks on the list's selected entry
    // cannot override the typed choice.
    QDialog::accept();
}

Checked<FolderItem> GetSaveFolderItem(const QString& /*filter*/, const QString& defaultName) {
    SaveDialog dialog(defaultName);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenPath().isEmpty())
        return {};
    return Checked<FolderItem>::Make(dialog.ChosenPath());
}
