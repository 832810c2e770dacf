#include "framework/Picture.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <malloc.h>

namespace {
QString& SearchFolder() {
    static QString folder = QStringLiteral(":/pictures");
    return folder;
}

// A reader of the given format only: Qt otherwise loads every image plugin to ask whether it
// knows the format better.
std::unique_ptr<QImageReader> Reader(const QString& file, const QByteArray& format) {
    auto reader = std::make_unique<QImageReader>(file, format);
    reader->setAutoDetectImageFormat(false);
    return reader;
}

// Copies a decoded band into the rows of the whole picture from top on, converting as it goes.
// A palette band (what the pictures are, as they decode fastest) is converted in one pass.
void CopyRows(const QImage& band, QImage& whole, int top) {
    if (band.format() != QImage::Format_Indexed8 || band.width() != whole.width()) {
        QPainter painter(&whole);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, top), band);
        return;
    }
    const bool premultiplied = whole.format() == QImage::Format_ARGB32_Premultiplied;
    QRgb colors[256] = {};
    const QList<QRgb> table = band.colorTable();
    for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i)
        colors[i] = premultiplied ? qPremultiply(table[i]) : (table[i] | 0xff000000u);
    const int rows = std::min(band.height(), whole.height() - top);
    const int width = band.width(); // QImage::width() is not inlined: not once per pixel
    for (int y = 0; y < rows; ++y) {
        const uchar* from = band.constScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(whole.scanLine(top + y));
        for (int x = 0; x < width; ++x)
            to[x] = colors[from[x]];
    }
}

// "name.ext" -> "name<insert>.ext"; a name without an extension gets it at the end.
QString Inserted(const QString& path, const QString& insert) {
    const qsizetype name = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot <= name ? path + insert : path.left(dot) + insert + path.mid(dot);
}

// "name.ext" -> "name.bmp".
QString Uncompressed(const QString& path) {
    const qsizetype name = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot <= name ? path : path.left(dot)) + QStringLiteral(".bmp");
}

// The file itself, or else its bands; empty when there is neither. A band may be carried
// uncompressed as "name.k.bmp" in place of "name.k.ext": reading it is a plain copy.
QList<PictureImage::Band> Bands(const QString& path, const QByteArray& format, int& width) {
    QList<PictureImage::Band> files;
    if (QFileInfo::exists(path))
        files.append({path, format});
    else
        for (int k = 1;; ++k) {
            const QString band = Inserted(path, QStringLiteral(".%1").arg(k));
            if (QFileInfo::exists(Uncompressed(band)))
                files.append({Uncompressed(band), QByteArrayLiteral("bmp")});
            else if (QFileInfo::exists(band))
                files.append({band, format});
            else
                break;
        }
    QList<PictureImage::Band> bands;
    for (PictureImage::Band band : files) {
        // Only the header is read here.
        const QSize size = Reader(band.file, band.format)->size();
        if (size.isEmpty() || (!bands.isEmpty() && size.width() != width))
            return {};
        width = size.width();
        band.height = size.height();
        bands.append(band);
    }
    return bands;
}

Picture Open(const QString& fileName, const QByteArray& format, qreal ratio) {
    int width = 0;
    const QList<PictureImage::Band> bands =
        Bands(QDir(SearchFolder()).filePath(fileName), format, width);
    if (bands.isEmpty())
        return {};
    auto picture = std::make_shared<const PictureImage>(bands, width, ratio);
    return picture->isNull() ? Picture() : Picture(std::move(picture));
}
} // namespace

PictureImage::PictureImage(const QPixmap& pixmap)
    : m_pixmap(pixmap) {}

PictureImage::PictureImage(const QList<Band>& bands, int width, qreal ratio)
    : m_bands(bands)
    , m_decoded(bands.size(), false)
    , m_undecoded(int(bands.size())) {
    QImage first = Reader(m_bands.front().file, m_bands.front().format)->read();
    if (first.isNull())
        return;
    // Opaque pictures are kept in the screen's own format, so drawing them is a plain copy.
    const QImage::Format kept =
        first.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage whole;
    if (m_bands.size() == 1) {
        whole = std::move(first);
        whole.convertTo(kept);
    } else {
        int height = 0;
        for (const Band& band : m_bands)
            height += band.height;
        // Rows are written only as their band is decoded.
        whole = QImage(width, height, kept);
        CopyRows(first, whole, 0);
    }
    whole.setDevicePixelRatio(ratio);
    m_pixmap = QPixmap::fromImage(std::move(whole), Qt::NoFormatConversion);
    m_decoded[0] = true;
    --m_undecoded;
}

const QPixmap& PictureImage::pixmap(const QRectF& part) const {
    if (m_undecoded == 0)
        return m_pixmap;
    const qreal ratio = m_pixmap.devicePixelRatio();
    const auto top = static_cast<int>(std::floor(part.top() * ratio));
    const auto bottom = static_cast<int>(std::ceil(part.bottom() * ratio));
    int bandTop = 0;
    int first = -1;
    int last = -1;
    for (int i = 0; i < m_bands.size(); ++i) {
        const int bandBottom = bandTop + m_bands[i].height;
        if (bandTop < bottom && top < bandBottom) {
            if (!m_decoded[i])
                Decode(i);
            first = first < 0 ? i : first;
            last = i;
        }
        bandTop = bandBottom;
    }
    if (first >= 0)
        DecodeNeighboursLater(first, last);
    return m_pixmap;
}

const QPixmap& PictureImage::pixmap() const {
    for (int i = 0; m_undecoded > 0 && i < m_bands.size(); ++i)
        if (!m_decoded[i])
            Decode(i);
    return m_pixmap;
}

void PictureImage::Decode(int band) const {
    QImage image = Reader(m_bands[band].file, m_bands[band].format)->read();
    int top = 0;
    for (int i = 0; i < band; ++i)
        top += m_bands[i].height;
    QPainter painter(&m_pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal ratio = m_pixmap.devicePixelRatio();
    if (image.isNull()) // the resource is damaged: a blank band, rather than garbage
        painter.fillRect(
            QRectF(0, top / ratio, m_pixmap.width() / ratio, m_bands[band].height / ratio),
            Qt::transparent);
    else {
        // Converted first, so that drawing it is a plain copy: the painter converts a palette
        // image pixel by pixel several times slower.
        QImage rows(image.size(), m_pixmap.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
        CopyRows(image, rows, 0);
        rows.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(0, top / ratio), rows);
    }
    m_decoded[band] = true;
    --m_undecoded;
}

// The bands just above and below the part drawn are decoded in later turns of the event loop, one
// per turn, so that a step of scrolling finds them ready. Bands farther away wait until a drawing
// nears them: a band never shown costs no memory (the whole picture's rows are reserved, but
// pages never written are not resident).
void PictureImage::DecodeNeighboursLater(int first, int last) const {
    m_ahead.clear();
    for (int i : {last + 1, first - 1})
        if (i >= 0 && i < m_bands.size() && !m_decoded[i])
            m_ahead.append(i);
    DecodeAheadLater();
}

void PictureImage::DecodeAheadLater() const {
    if (m_aheadScheduled || m_ahead.isEmpty() || !QCoreApplication::instance())
        return;
    m_aheadScheduled = true;
    QTimer::singleShot(0, [weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self)
            return;
        self->m_aheadScheduled = false;
        while (!self->m_ahead.isEmpty())
            if (const int band = self->m_ahead.takeFirst(); !self->m_decoded[band]) {
                self->Decode(band);
                break;
            }
        if (self->m_ahead.isEmpty())
            malloc_trim(0); // the decoders' buffers, freed, go back to the system
        self->DecodeAheadLater();
    });
}

namespace Pictures {

Picture OpenFromApp(const QString& fileName, const QByteArray& format) {
    const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui && gui->devicePixelRatio() > 1.0)
        if (Picture sharp = Open(Inserted(fileName, QStringLiteral("@2x")), format, 2.0))
            return sharp;
    return Open(fileName, format, 1.0);
}

void SetSearchFolder(const QString& folder) {
    SearchFolder() = folder;
}

} // namespace Pictures
