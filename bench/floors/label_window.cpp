// The first-paint and memory floor: a plain Qt window the size of Liramond's main window with one
// line of text (which starts Qt's font system, as any window with text does). Linked with Qt
// Widgets alone. With the argument "scrollbar" it also holds a vertical scroll bar the size of
// the specimen's, to tell what the scroll bar alone costs.
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(710, 664);
    QLabel label(QStringLiteral("Click on the font to try it out"), &window);
    if (argc > 1 && std::strcmp(argv[1], "scrollbar") == 0) {
        auto* bar = new QScrollBar(Qt::Vertical, &window);
        bar->setGeometry(700, 0, 10, 611);
        bar->setRange(0, 9);
        bar->setPageStep(20);
    }
    window.show();
    return QApplication::exec();
}
