#include "Window1.h"

bool Window1::CvsInfo_MouseDown(Canvas&, qint64, qint64) {
    return false;
}
void Window1::CvsInfo_MouseUp(Canvas&, qint64, qint64) {}
