#include "Picture.h"

#include <QDir>
#include <QImageReader>

namespace {
QString& SearchFolder() {
    static QString folder = QStringLiteral(":/pictures");
    return folder;
}
} // namespace

namespace Pictures {

Picture OpenFromApp(const QString& fileName) {
    // The reader tells the format from the content, so names without an extension work too.
    QImageReader reader(QDir(SearchFolder()).filePath(fileName));
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Opaque pictures are kept in the screen's own format, so drawing them is a plain copy.
    if (!image.hasAlphaChannel() && image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    return Picture(std::make_shared<const QPixmap>(QPixmap::fromImage(std::move(image))));
}

void SetSearchFolder(const QString& folder) {
    SearchFolder() = folder;
}

} // namespace Pictures
