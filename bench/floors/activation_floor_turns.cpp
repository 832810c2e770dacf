// The activation floor with one turn of a Qt event loop after each file, as the program turns
// its own. Linked with Qt Core alone.
#include "activation_floor.h"

#include <QCoreApplication>

namespace {
void Turn() {
    QCoreApplication::processEvents();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return activation_floor_main(argc, argv, Turn);
}
