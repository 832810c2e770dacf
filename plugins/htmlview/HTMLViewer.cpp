#include "plugins/htmlview/HTMLViewer.h"

#include "framework/ShowURL.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool OpensOutside(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

bool IsLocal(const QUrl& url) {
    return url.isLocalFile() || url.scheme() == QLatin1String("qrc") || url.isRelative();
}

// Up to limit + 1 bytes, so that a longer file shows as one.
std::optional<QByteArray> ReadUpTo(int fd, qint64 limit) {
    QByteArray bytes;
    for (;;) {
        const qint64 room = limit + 1 - bytes.size();
        if (room <= 0)
            return bytes;
        const qsizetype old = bytes.size();
        bytes.resize(old + std::min<qint64>(room, 64 * 1024));
        const ssize_t n = ::read(fd, bytes.data() + old, size_t(bytes.size() - old));
        if (n < 0 && errno == EINTR) {
            bytes.resize(old);
            continue;
        }
        if (n < 0)
            return std::nullopt;
        bytes.resize(old + n);
        if (n == 0)
            return bytes;
    }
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

void HTMLViewer::SetLocalRoot(const QString& folder) {
    m_localRoot = QFileInfo(folder).canonicalFilePath();
}

void HTMLViewer::LoadURL(const QString& address) {
    setSource(QUrl(address));
}

void HTMLViewer::SetTransparent(bool transparent) {
    viewport()->setAutoFillBackground(!transparent);
    setFrameShape(transparent ? QFrame::NoFrame : QFrame::StyledPanel);
}

void HTMLViewer::FollowLink(const QUrl& url) {
    if (OpensOutside(url))
        ShowURL(url.toString(QUrl::FullyEncoded));
    else if (IsLocal(url))
        setSource(url);
    // Any other scheme has no safe handler here and is left alone.
}

QUrl HTMLViewer::Resolved(const QUrl& url) const {
    if (!url.isRelative())
        return url;
    // Without a page to start from, a relative address leads nowhere.
    return source().isEmpty() ? QUrl() : source().resolved(url);
}

// Links and ".." are resolved before the place is checked, and the file is opened without
// waiting (a pipe) and read only when it is a regular file of bounded size.
std::optional<QByteArray> HTMLViewer::ReadLocalFile(const QUrl& url) const {
    if (m_localRoot.isEmpty() || !url.isLocalFile())
        return std::nullopt;
    const QString real = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (real.isEmpty() || !real.startsWith(m_localRoot + QLatin1Char('/')))
        return std::nullopt;
    // Not even opened unless a regular file: opening a device may act on it.
    struct stat info;
    if (::stat(QFile::encodeName(real).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const int fd =
        ::open(QFile::encodeName(real).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MaximumFileSize)
        bytes = ReadUpTo(fd, MaximumFileSize);
    ::close(fd);
    if (bytes && bytes->size() > MaximumFileSize)
        return std::nullopt;
    return bytes;
}

// Always a value for a local file: given none, the document would read the file itself,
// unchecked, and for a picture try the address as a file name as well.
QVariant HTMLViewer::loadResource(int type, const QUrl& name) {
    const QUrl url = Resolved(name);
    if (!url.isLocalFile() && !url.isEmpty())
        return QTextBrowser::loadResource(type, url);
    const std::optional<QByteArray> bytes = ReadLocalFile(url);
    if (type == QTextDocument::ImageResource) {
        QImage picture = bytes ? QImage::fromData(*bytes) : QImage();
        if (picture.isNull()) {
            picture = QImage(1, 1, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
        }
        return picture;
    }
    return bytes.value_or(QByteArray());
}

void HTMLViewer::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    const QUrl url = Resolved(name);
    if ((url.isLocalFile() || url.isEmpty()) && !ReadLocalFile(url)) {
        // Said in the page, as a browser does, instead of an empty view.
        setPlainText(tr("The page %1 cannot be opened.")
                         .arg(url.isLocalFile() ? url.toLocalFile() : name.toString()));
        return;
    }
    QTextBrowser::doSetSource(url, type);
}
