#pragma once

#include "FolderItem.h"

namespace SpecialFolder {
// The user's application-data folder: $XDG_DATA_HOME, else ~/.local/share.
Checked<FolderItem> ApplicationData();
} // namespace SpecialFolder
