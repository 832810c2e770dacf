#include "fonts/Play.h"
#include "fonts/Window1.h"
#include "shell/App.h"
#include "shell/Pictures.h"

#include <cmath>

namespace {
// Every specimen row is this many pixels high; the scroll value counts rows.
constexpr qint64 kRowHeight = 200;
// The framework's stand-in for "the whole canvas" and "the picture's own size".
constexpr qint64 kWhole = Graphics::kNaturalSize;
} // namespace

void Window1::Canvas1_Paint(Canvas&, Graphics& g) {
    const Picture picture = canvashandwriting();
    const qint64 v = ScrollBar1().Value();
    const auto top = static_cast<double>(-(v * kRowHeight));
    g.DrawPicture(picture, 0, top, kWhole, kWhole, 0, 0, kWhole, kWhole);
}

// Over the canvas one unit of wheel delta is one row; the scroll uses the value from before.
bool Window1::Canvas1_MouseWheel(Canvas&, qint64, qint64, qint64, qint64 deltaY) {
    const qint64 v = ScrollBar1().Value();
    Canvas1().Scroll(0, deltaY - v * kRowHeight, 0, 0, kWhole, kWhole, true);
    ScrollBar1().SetValue(ScrollBar1().Value() + deltaY);
    return false;
}

bool Window1::Canvas1_MouseDown(Canvas&, qint64, qint64 y) {
    const double rowsDown = std::floor(static_cast<double>(y) / static_cast<double>(kRowHeight));
    const qint64 v = ScrollBar1().Value();
    App().fonte = static_cast<qint64>(static_cast<double>(v) + rowsDown + 1.0);
    const bool trialWasOpen = Window::FindInstance<Play>() != nullptr;
    Play::Instance().SetTop(200);
    Play::Instance().SetLeft(200);
    Play::Instance().Show();
    // An open trial window changes to the row pressed, so that OK installs what it shows; a
    // new one has just opened in that family.
    if (trialWasOpen)
        Play::Instance().ShowFamilyOfFonte();
    return false;
}

// The distance is the picture's offset for the new value, not the change.
void Window1::ScrollBar1_ValueChanged(ScrollBar&) {
    const qint64 v = ScrollBar1().Value();
    Canvas1().Scroll(0, -(v * kRowHeight), 0, 0, kWhole, kWhole, true);
}

// Over the scroll bar one unit of wheel delta is a 200th of a row, truncated toward zero; the
// value is set first and the scroll uses the new one.
bool Window1::ScrollBar1_MouseWheel(ScrollBar&, qint64, qint64, qint64, qint64 deltaY) {
    const qint64 v = ScrollBar1().Value();
    ScrollBar1().SetValue(static_cast<qint64>(
        static_cast<double>(v) + static_cast<double>(deltaY) / static_cast<double>(kRowHeight)));
    const qint64 held = ScrollBar1().Value();
    Canvas1().Scroll(0, -(held * kRowHeight), 0, 0, kWhole, kWhole, true);
    return false;
}
