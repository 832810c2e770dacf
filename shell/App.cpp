/*
 * Defines the application object and App(), which casts the runtime's registered object back to
 * App.
 */
#include "shell/App.h"

#include "framework/Runtime.h"

App::App() = default;

void App::Event_Open() {}

class App& App() {
    auto* app = dynamic_cast<class App*>(Runtime::AppObject());
    if (!app)
        throw NilObjectException(QStringLiteral("The application object is not registered yet."));
    return *app;
}
