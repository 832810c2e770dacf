#pragma once

#include <QString>

class MenuItem;

// Routes a chosen menu item: the focused control's handlers, then the active window's, then the
// application's. Unhandled, a quit item quits and the standard Edit items act on the focused
// text control.
namespace MenuCommands {
bool Run(MenuItem& item);
} // namespace MenuCommands
