#pragma once

#include <QString>

// Font files in this process. Activation loads a file only when the process lacks it, and
// unloads only what it loaded itself: fonts that others added (the framework adds the bundle's
// fonts at start-up) stay.
namespace ProcessFonts {
bool Has(const QString& fontFile);
bool Load(const QString& fontFile);
void Unload(const QString& fontFile);
// What others added is looked up once and kept until the next Rescan; in between, only Load and
// Unload change the process's fonts.
void Rescan();
} // namespace ProcessFonts
