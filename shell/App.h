#pragma once

#include "framework/Application.h"

#include <QString>

// The application object: what the main window and the trial window share, and the
// application-level commands.
class App : public Application {
    Q_OBJECT
public:
    App();

    // Font-table index (1 to 12) of the specimen row clicked last.
    qint64 fonte = 1;
    // The family the trial window applied when it opened.
    QString police;

    void Event_Open() override;
    bool Event_CancelClose() override;

    bool WindowManual_Action();
    bool WindowMainwindow_Action();
    bool WindowAboutLiramond_Action();

    // The bundle identifier; the same whichever application object it is asked of. Defined with
    // the bundle's other facts, in fonts/TPSF.cpp.
    QString BundleIdentifier() const;
};

// The registered application object; throws NilObjectException before start-up registers it.
class App& App();
