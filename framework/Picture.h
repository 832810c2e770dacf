#pragma once

#include "framework/Checked.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <memory>

// The pixels of a picture the application carries. A tall picture may be carried in horizontal
// bands that are decoded one at a time: whatever part a drawing shows is decoded before it is
// drawn, and the bands next to it follow in later turns of the event loop; the others wait until
// a drawing nears them. Drawing never shows an undecoded part, the first paint pays only for
// what it shows, and a band never shown takes no memory.
class PictureImage : public std::enable_shared_from_this<PictureImage> {
public:
    // One band: its file, the file's format and its height in pixels; the bands lie top to
    // bottom.
    struct Band {
        QString file;
        QByteArray format;
        int height = 0;
    };

    // A picture decoded already.
    explicit PictureImage(const QPixmap& pixmap);
    // A picture of these bands, decoded as the bands are needed; the first is decoded at once.
    // Fails (isNull) when the first band cannot be decoded.
    PictureImage(const QList<Band>& bands, int width, qreal ratio);

    bool isNull() const { return m_pixmap.isNull(); }
    // In device-independent pixels: a picture for a screen of ratio 2 has twice as many pixels.
    QSize size() const { return m_pixmap.deviceIndependentSize().toSize(); }
    qreal devicePixelRatio() const { return m_pixmap.devicePixelRatio(); }
    bool hasAlphaChannel() const { return m_pixmap.hasAlphaChannel(); }
    bool isComplete() const { return m_undecoded == 0; }
    int decodedBands() const { return int(m_bands.size()) - m_undecoded; }

    // The picture with at least this part of it (device-independent pixels) decoded.
    const QPixmap& pixmap(const QRectF& part) const;
    // The whole picture, decoded.
    const QPixmap& pixmap() const;

private:
    void Decode(int band) const;
    void DecodeNeighboursLater(int first, int last) const;
    void DecodeAheadLater() const;

    QList<Band> m_bands;
    mutable QPixmap m_pixmap;
    mutable QList<bool> m_decoded;
    mutable int m_undecoded = 0;
    mutable QList<int> m_ahead; // bands to decode in later turns, nearest first
    mutable bool m_aheadScheduled = false;
};

using Picture = Checked<const PictureImage>;

namespace Pictures {
// The picture the application carries under that file name, or none. The format is given, so
// that no reader has to guess it from the content. On a screen of a higher pixel ratio the picture
// drawn for ratio 2 ("name@2x.ext") is used where there is one. A picture may be carried in bands
// "name.1.ext", "name.2.ext", ... from the top, in place of the file "name.ext"; any band may be
// carried uncompressed as "name.k.bmp" instead.
Picture OpenFromApp(const QString& fileName, const QByteArray& format);
// Where OpenFromApp looks: the compiled-in ":/pictures" unless a test points it elsewhere.
void SetSearchFolder(const QString& folder);
} // namespace Pictures
