// Build step: writes a picture band again as an uncompressed BMP with the same palette and
// pixels, so that the program reads its first band without inflating it.
// Usage: uncompressed_band IN.png OUT.bmp
#include <QImageReader>
#include <QImageWriter>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.png OUT.bmp\n", argv[0]);
        return 2;
    }
    const QImage band = QImageReader(QString::fromLocal8Bit(argv[1])).read();
    QImageWriter out(QString::fromLocal8Bit(argv[2]), "bmp");
    if (band.isNull() || !out.write(band)) {
        std::fprintf(stderr, "%s: cannot convert %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
