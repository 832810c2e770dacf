#pragma once

#include <QString>

// The bundle the executable runs from: <bundle>/bin/<executable>, <bundle>/Resources/bundle.ini.
namespace MainBundle {
QString ResourcePath();
QString BundleIdentifier();
// The font folder named by bundle.ini's ApplicationFonts, empty when none.
QString ApplicationFontsPath();
} // namespace MainBundle
