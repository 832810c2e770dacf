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
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return Picture(std::make_shared<const QPixmap>(QPixmap::fromImage(image)));
}

void SetSearchFolder(const QString& folder) {
    SearchFolder() = folder;
}

} // namespace Pictures
