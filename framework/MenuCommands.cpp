/*
 * Routes a menu command by name through handler objects and, when none takes it, to built-in text
 * editing. It can also answer beforehand whether the command would act. Run passes Route to
 * Runtime::Dispatch. Route asks the focused control, then the active window, then the application.
 * It then quits for a quit item, and finally applies Edit commands to a focused QLineEdit,
 * QTextEdit or QPlainTextEdit. WouldRun follows the same order with WouldHandleMenuCommand.
 * CanEditFocusedText predicts from a TextState snapshot what EditFocusedText would do, so the two
 * must change together.
 */
#include "framework/MenuCommands.h"

#include "framework/Application.h"
#include "framework/MenuItem.h"
#include "framework/Runtime.h"
#include "framework/UnhandledException.h"
#include "framework/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <optional>

namespace {

// Shared by QTextEdit and QPlainTextEdit, which offer the same edit calls. EditClear inserts empty
// text, replacing the selection. A null widget or an unknown name gives false, so the command
// counts as unhandled.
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

bool EditFocusedText(QWidget* focus, const QString& name) {
    // QLineEdit has no insertPlainText, so Clear and Undo get their own calls here.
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
        // Read-only rich text still allows Copy and Select All. Other commands return false,
        // matching the disabled state CanEditFocusedText reports.
        if (rich->isReadOnly() && name != QLatin1String("EditCopy") &&
            name != QLatin1String("EditSelectAll"))
            return false;
        return EditText(rich, name);
    }
    return EditText(qobject_cast<QPlainTextEdit*>(focus), name);
}

struct TextState {
    bool editable = false;
    bool selected = false;
    bool undoable = false;
    bool empty = true;
};

// Fields follow TextState's order. Undo counts only for editable text.
template <class TextWidget> TextState StateOf(const TextWidget& text) {
    return {!text.isReadOnly(), text.textCursor().hasSelection(),
            !text.isReadOnly() && text.document()->isUndoAvailable(), text.document()->isEmpty()};
}

std::optional<TextState> FocusedTextState(QWidget* focus) {
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        // What a password field hides cannot be copied out of it.
        const bool shown = line->echoMode() == QLineEdit::Normal;
        // Example: a password field with a selection gives selected false, so Cut, Copy and Clear
        // are disabled.
        return TextState{!line->isReadOnly(), line->hasSelectedText() && shown,
                         !line->isReadOnly() && line->isUndoAvailable(), line->text().isEmpty()};
    }
    if (auto* rich = qobject_cast<QTextEdit*>(focus))
        return StateOf(*rich);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return StateOf(*plain);
    return std::nullopt;
}

// Mirrors EditFocusedText: true where it would change or copy something.
bool CanEditFocusedText(QWidget* focus, const QString& name,
                        const std::function<bool()>& clipboardHasText) {
    const std::optional<TextState> text = FocusedTextState(focus);
    // With no text control focused, no Edit command can act.
    if (!text)
        return false;
    if (name == QLatin1String("EditUndo"))
        return text->undoable;
    // Clear, like Cut, needs a selection in editable text.
    if (name == QLatin1String("EditCut") || name == QLatin1String("EditClear"))
        return text->editable && text->selected;
    if (name == QLatin1String("EditCopy"))
        return text->selected;
    // The clipboard callback runs last and only for editable text, so it is not queried otherwise.
    if (name == QLatin1String("EditPaste"))
        return text->editable && clipboardHasText();
    if (name == QLatin1String("EditSelectAll"))
        return !text->empty;
    return false;
}

// The handlers in the order a command meets them: the focused control's, the active window's,
// the application's; true as soon as one answers yes.
template <class Ask> bool AlongTheRoute(QWidget* focus, const Ask& ask) {
    // Each level is asked only after the earlier ones decline, so a handler earlier on the route
    // shadows later ones.
    if (Control* control = Control::Of(focus); control && ask(*control))
        return true;
    if (auto* window = qobject_cast<Window*>(QApplication::activeWindow()); window && ask(*window))
        return true;
    // There may be no application object, in which case the route ends with false.
    Application* app = Runtime::AppObject();
    return app && ask(*app);
}

bool Route(MenuItem& item, QWidget* focus) {
    const QString name = item.Name;
    // The generic lambda serves Control, Window and Application alike, as each has its own
    // HandleMenuCommand.
    if (AlongTheRoute(focus, [&name](auto& handlers) { return handlers.HandleMenuCommand(name); }))
        return true;
    // Quit comes only after every handler declines, so a handler can take over the quit item.
    if (dynamic_cast<QuitMenuItem*>(&item)) {
        Runtime::Quit(0);
        return true;
    }
    return EditFocusedText(focus, name);
}

} // namespace

namespace MenuCommands {

bool Run(MenuItem& item, QWidget* focus) {
    // A handler may close the window and its controls with it.
    const QPointer<QWidget> target = focus;
    return Runtime::Dispatch([&item, &target] { return Route(item, target); });
}

// The same route as Run, asked instead of taken.
bool WouldRun(const MenuItem& item, QWidget* focus, const std::function<bool()>& clipboardHasText) {
    const QString name = item.Name;
    if (AlongTheRoute(focus,
                      [&name](auto& handlers) { return handlers.WouldHandleMenuCommand(name); }))
        return true;
    // A quit item always counts as runnable, as Route always quits for it.
    return dynamic_cast<const QuitMenuItem*>(&item) ||
           CanEditFocusedText(focus, name, clipboardHasText);
}

} // namespace MenuCommands
