#include "App.h"

#include "Runtime.h"
#include "fonts/TPSF.h"

App::App() = default;

void App::Event_Open() {}

QString App::BundleIdentifier() const {
    return TPSF::BundleIdentifier();
}

class App& App() {
    auto* app = dynamic_cast<class App*>(Runtime::AppObject());
    if (!app)
        throw NilObjectException(QStringLiteral("The application object is not registered yet."));
    return *app;
}
