#pragma once

#include <QString>

// The bundle the executable runs from: <bundle>/bin/<executable>, <bundle>/Resources/bundle.ini.
namespace MainBundle {
QString ResourcePath();
QString BundleIdentifier();
// The font folder named by bundle.ini's ApplicationFonts, empty when none.
QString ApplicationFontsPath();

// Why the program cannot run from this bundle, empty when it can: the executable's own path
// must be carried exactly, bundle.ini must be readable and name a plain identifier.
QString Problem();
// Letters, digits and "-" in at least two dot-separated labels, as in org.example.app.
bool IsPlainIdentifier(const QString& identifier);
} // namespace MainBundle
