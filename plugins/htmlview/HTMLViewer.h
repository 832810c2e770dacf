#pragma once

#include "Control.h"

#include <QTextBrowser>
#include <QUrl>

// An HTML view for local pages. Links to other local pages open in the view; web and mail
// addresses go to the user's browser or mail program instead, as the view is no browser.
class HTMLViewer : public QTextBrowser, public Control {
    Q_OBJECT
public:
    explicit HTMLViewer(QWidget* parent);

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

private:
    void FollowLink(const QUrl& url);
    void ShowPage(const QUrl& url);
};
