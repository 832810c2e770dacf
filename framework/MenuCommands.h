#pragma once

#include <QString>
#include <functional>

class MenuItem;
class QWidget;

// Routes a chosen menu item: the handlers of the focused control (focus, the control that
// commands act on), then the active window's, then the application's. Unhandled, a quit item
// quits and the standard Edit items act on the focused text control.
namespace MenuCommands {
bool Run(MenuItem& item, QWidget* focus);
// Whether choosing the item now would act: a handler along the route would take it, it quits,
// or the focused text control can do the Edit command (Cut, Copy and Delete with a selection,
// Paste with text on the clipboard, Undo with something to undo, Select All with text).
// clipboardHasText is asked only about Paste into editable text.
bool WouldRun(const MenuItem& item, QWidget* focus, const std::function<bool()>& clipboardHasText);
} // namespace MenuCommands
