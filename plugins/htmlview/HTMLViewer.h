#pragma once

#include "framework/Control.h"

#include <QTextBrowser>
#include <QUrl>
#include <optional>

// An HTML view for local pages. Links to other local pages open in the view; web and mail
// addresses go to the user's browser or mail program instead, as the view is no browser.
// Of the local files it reads only regular files inside its local root, each up to
// MaximumFileSize: any other page says it cannot be opened, any other picture is not shown.
class HTMLViewer : public QTextBrowser, public Control {
    Q_OBJECT
public:
    static constexpr qint64 MaximumFileSize = 4 * 1024 * 1024;

    explicit HTMLViewer(QWidget* parent);

    // The folder whose files the view may read; none until it is set.
    void SetLocalRoot(const QString& folder);
    // Starts showing the page at the address (a file URL for a local page).
    void LoadURL(const QString& address);
    void SetTransparent(bool transparent);

    // The view's own Edit-menu handlers: they leave the command to the view's standard text
    // handling by reporting it as not handled.
    bool EditClear_Action() { return false; }
    bool EditCopy_Action() { return false; }
    bool EditCut_Action() { return false; }
    bool EditPaste_Action() { return false; }
    bool EditSelectAll_Action() { return false; }

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    void FollowLink(const QUrl& url);
    QUrl Resolved(const QUrl& url) const;
    // The file's bytes when the view may read it.
    std::optional<QByteArray> ReadLocalFile(const QUrl& url) const;

    QString m_localRoot; // canonical path; empty: no local file is read
};
