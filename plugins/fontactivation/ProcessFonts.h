#pragma once

#include <QString>

// Font files loaded into this process by activation, so that they can be unloaded again.
// Fonts that others loaded are left alone.
namespace ProcessFonts {
bool Load(const QString& fontFile);
void Unload(const QString& fontFile);
} // namespace ProcessFonts
