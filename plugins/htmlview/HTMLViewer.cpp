#include "HTMLViewer.h"

#include "ShowURL.h"

#include <QFileInfo>

namespace {
bool OpensOutside(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

bool IsLocal(const QUrl& url) {
    return url.isLocalFile() || url.scheme() == QLatin1String("qrc") || url.isRelative();
}
} // namespace

HTMLViewer::HTMLViewer(QWidget* parent)
    : QTextBrowser(parent)
    , Control(static_cast<QWidget&>(*this)) {
    // Links are followed here, so that web addresses never load inside the view.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HTMLViewer::FollowLink);
}

void HTMLViewer::LoadURL(const QString& address) {
    ShowPage(QUrl(address));
}

void HTMLViewer::SetTransparent(bool transparent) {
    viewport()->setAutoFillBackground(!transparent);
    setFrameShape(transparent ? QFrame::NoFrame : QFrame::StyledPanel);
}

void HTMLViewer::FollowLink(const QUrl& url) {
    if (OpensOutside(url))
        ShowURL(url.toString(QUrl::FullyEncoded));
    else if (IsLocal(url))
        ShowPage(url);
    // Any other scheme has no safe handler here and is left alone.
}

void HTMLViewer::ShowPage(const QUrl& url) {
    const bool readable =
        IsLocal(url) && (!url.isLocalFile() || QFileInfo(url.toLocalFile()).isReadable());
    if (!readable) {
        // Said in the page, as a browser does, instead of an empty view.
        setPlainText(tr("The page %1 cannot be opened.")
                         .arg(url.isLocalFile() ? url.toLocalFile() : url.toString()));
        return;
    }
    setSource(url);
}
