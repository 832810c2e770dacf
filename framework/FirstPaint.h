#pragma once

#include <functional>

namespace FirstPaint {
// Runs the action once, on the main thread, in the event loop's turn after the first paint of a
// window has been handed to the display: for work the first window need not wait for.
void Then(std::function<void()> action);
} // namespace FirstPaint
