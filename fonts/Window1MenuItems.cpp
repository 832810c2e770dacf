/*
 * Gives the window typed access to the items of its menu bar. Each accessor passes one fixed item
 * name to MenuItemNamed and returns a reference, so callers never have to check for null. A window
 * without a menu bar, a name not found, or an item of another kind throws NilObjectException
 * instead.
 */
#include "fonts/Window1.h"

template <class Kind> Kind& Window1::MenuItemNamed(const QString& name) const {
    MenuBar* bar = GetMenuBar();
    if (!bar)
        throw NilObjectException(QStringLiteral("The main window has no menu bar."));
    // dynamic_cast yields null both when Lookup finds nothing and when the item found is not a
    // Kind, so both cases end in the same exception below.
    auto* item = dynamic_cast<Kind*>(bar->Lookup(name));
    if (!item)
        throw NilObjectException(QStringLiteral("No menu item %1 of the expected kind.").arg(name));
    return *item;
}

MenuItem& Window1::WindowMenu() const {
    return MenuItemNamed<MenuItem>("WindowMenu");
}
// This asks for an ApplicationMenuItem rather than a MenuItem, so an item of this name that has
// another kind throws.
ApplicationMenuItem& Window1::WindowAboutLiramond() const {
    return MenuItemNamed<ApplicationMenuItem>("WindowAboutLiramond");
}
MenuItem& Window1::WindowMainwindow() const {
    return MenuItemNamed<MenuItem>("WindowMainwindow");
}
MenuItem& Window1::WindowManual() const {
    return MenuItemNamed<MenuItem>("WindowManual");
}
MenuItem& Window1::EditMenu() const {
    return MenuItemNamed<MenuItem>("EditMenu");
}
MenuItem& Window1::EditSelectAll() const {
    return MenuItemNamed<MenuItem>("EditSelectAll");
}
MenuItem& Window1::EditSeparator2() const {
    return MenuItemNamed<MenuItem>("EditSeparator2");
}
MenuItem& Window1::EditClear() const {
    return MenuItemNamed<MenuItem>("EditClear");
}
MenuItem& Window1::EditPaste() const {
    return MenuItemNamed<MenuItem>("EditPaste");
}
MenuItem& Window1::EditCopy() const {
    return MenuItemNamed<MenuItem>("EditCopy");
}
MenuItem& Window1::EditCut() const {
    return MenuItemNamed<MenuItem>("EditCut");
}
MenuItem& Window1::EditSeparator1() const {
    return MenuItemNamed<MenuItem>("EditSeparator1");
}
MenuItem& Window1::EditUndo() const {
    return MenuItemNamed<MenuItem>("EditUndo");
}
MenuItem& Window1::FileMenu() const {
    return MenuItemNamed<MenuItem>("FileMenu");
}
MenuItem& Window1::FileSavethefontfiles() const {
    return MenuItemNamed<MenuItem>("FileSavethefontfiles");
}
// The item must be a QuitMenuItem; a plain MenuItem of this name throws.
QuitMenuItem& Window1::FileQuit() const {
    return MenuItemNamed<QuitMenuItem>("FileQuit");
}
