#pragma once

#include "framework/FolderItem.h"

namespace SpecialFolder {
// The user's application-data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share (the XDG Base Directory rules); none when neither can be used.
Checked<FolderItem> ApplicationData();
// Why the application-data folder cannot be used, empty when it can.
QString ApplicationDataProblem();
// Settles the environment before anything reads it: an unset or relative HOME is taken from
// the user database, and an XDG_DATA_HOME that is not absolute is dropped as the XDG rules
// say, so that Qt, fontconfig and the scripts the program runs agree on the folders.
void SettleEnvironment();
} // namespace SpecialFolder
