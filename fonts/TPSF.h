#pragma once

#include "framework/FolderItem.h"

// Facts about the bundle the program runs from.
namespace TPSF {
// The bundle's resources folder; looked up again once the cached folder no longer exists.
Checked<FolderItem> Resources();
// The bundle identifier; looked up again while it is empty.
QString BundleIdentifier();
} // namespace TPSF
