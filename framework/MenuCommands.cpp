#include "MenuCommands.h"

#include "Application.h"
#include "MenuItem.h"
#include "Runtime.h"
#include "UnhandledException.h"
#include "Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

template <class TextWidget> bool EditText(TextWidget* text, const QString& name) {
    if (!text)
        return false;
    if (name == QLatin1String("EditUndo"))
        text->undo();
    else if (name == QLatin1String("EditCut"))
        text->cut();
    else if (name == QLatin1String("EditCopy"))
        text->copy();
    else if (name == QLatin1String("EditPaste"))
        text->paste();
    else if (name == QLatin1String("EditSelectAll"))
        text->selectAll();
    else if (name == QLatin1String("EditClear"))
        text->insertPlainText(QString());
    else
        return false;
    return true;
}

bool EditFocusedText(const QString& name) {
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (name == QLatin1String("EditClear")) {
            line->del();
            return true;
        }
        if (name == QLatin1String("EditUndo")) {
            line->undo();
            return true;
        }
        if (name == QLatin1String("EditCut"))
            line->cut();
        else if (name == QLatin1String("EditCopy"))
            line->copy();
        else if (name == QLatin1String("EditPaste"))
            line->paste();
        else if (name == QLatin1String("EditSelectAll"))
            line->selectAll();
        else
            return false;
        return true;
    }
    if (auto* rich = qobject_cast<QTextEdit*>(focus)) {
        if (rich->isReadOnly() && name != QLatin1String("EditCopy") &&
            name != QLatin1String("EditSelectAll"))
            return false;
        return EditText(rich, name);
    }
    return EditText(qobject_cast<QPlainTextEdit*>(focus), name);
}

bool Route(MenuItem& item) {
    const QString name = item.Name;
    if (Control* control = Control::Of(QApplication::focusWidget()))
        if (control->HandleMenuCommand(name))
            return true;
    if (auto* window = qobject_cast<Window*>(QApplication::activeWindow()))
        if (window->HandleMenuCommand(name))
            return true;
    if (Application* app = Runtime::AppObject())
        if (app->HandleMenuCommand(name))
            return true;
    if (dynamic_cast<QuitMenuItem*>(&item)) {
        Runtime::Quit(0);
        return true;
    }
    return EditFocusedText(name);
}

} // namespace

namespace MenuCommands {

bool Run(MenuItem& item) {
    return Runtime::Dispatch([&item] { return Route(item); });
}

} // namespace MenuCommands
