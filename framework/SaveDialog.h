#pragma once

#include "framework/Checked.h"
#include "framework/FolderItem.h"

#include <QFileDialog>

class QFileInfo;

// The save dialog. Unlike QFileDialog's own save mode, typing the plain name of an existing
// folder chooses that folder, after asking whether to replace it, instead of opening it. A typed
// path to a folder (with a "/", or ".", "..", "~") still opens it, as a double-click does.
class SaveDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit SaveDialog(const QString& defaultName, QWidget* parent = nullptr);

    // The chosen path once the dialog has been accepted.
    QString ChosenPath() const { return m_chosenPath; }

public slots:
    void accept() override;

private:
    class QLineEdit* NameEdit() const;
    QString TypedPath(const QString& typed) const;
    static bool IsPlainName(const QString& typed);
    bool MayReplace(const QFileInfo& item);

    QString m_chosenPath;
};

// Asks where to save, modal to the application, and returns the chosen place and name (which
// need not exist), or none when the user cancels. Only "special/any" is known as a filter: every
// kind of item is admitted.
Checked<FolderItem> GetSaveFolderItem(const QString& filter, const QString& defaultName);
