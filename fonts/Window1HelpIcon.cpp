#include "fonts/Window1.h"
#include "help/Manual.h"

// Claiming the press brings its release to CvsInfo_MouseUp, wherever the pointer is by then.
bool Window1::CvsInfo_MouseDown(Canvas&, qint64, qint64) {
    return true;
}

// The click counts only when released strictly inside the icon, so dragging off cancels it.
void Window1::CvsInfo_MouseUp(Canvas& sender, qint64 x, qint64 y) {
    if (0 < x && 0 < y && x < sender.width() && y < sender.height()) {
        Manual::Instance().SetTop(200);
        Manual::Instance().SetLeft(200);
        Manual::Instance().Show();
    }
}
