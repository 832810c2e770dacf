#include "Window1.h"

void Window1::Canvas1_Paint(Canvas&, Graphics&) {}
bool Window1::Canvas1_MouseWheel(Canvas&, qint64, qint64, qint64, qint64) {
    return false;
}
bool Window1::Canvas1_MouseDown(Canvas&, qint64, qint64) {
    return false;
}
void Window1::ScrollBar1_ValueChanged(ScrollBar&) {}
bool Window1::ScrollBar1_MouseWheel(ScrollBar&, qint64, qint64, qint64, qint64) {
    return false;
}
