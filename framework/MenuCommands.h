#pragma once

#include <QString>

class MenuItem;

// Routes a chosen menu item: the focused control's handlers, then the active window's, then the
// application's. Unhandled, a quit item quits and the standard Edit items act on the focused
// text control.
namespace MenuCommands {
bool Run(MenuItem& item);
// Whether choosing the item now would act: a handler along the route would take it, it quits,
// or the focused text control can do the Edit command (Cut, Copy and Delete with a selection,
// Paste with text on the clipboard, Undo with something to undo, Select All with text).
bool WouldRun(const MenuItem& item);
} // namespace MenuCommands
