#pragma once

#include <QString>

// The program's font activation: one font file at a time through the font-activation plug-in,
// the in-memory flag, and the state file that keeps the flag from one run to the next.
namespace Module1 {
// True when the program last activated the bundle's fonts.
extern bool Activated;

// Activates the font file at the shell path; a failure goes to the system log. Returns False
// when the file could not be activated, and reason then says why (an empty path is nothing to
// do and returns True).
bool RegisterFontForURL(const QString& path, QString* reason = nullptr);
// Deactivates the font file at the shell path; a failure goes to the system log. Returns False
// when the file could not be deactivated, and reason then says why: the caller tells the user
// and quits the application.
bool UnRegisterFontForURL(const QString& path, QString* reason = nullptr);

// The flag as the state file "activated.txt" keeps it, in the folder named after the bundle
// identifier in the application-data folder; reading and writing both make that folder when it
// is missing. Reading is True when the file holds "True" anywhere, and never throws: no
// application-data folder, a folder that cannot be made, a missing file or one that cannot be
// read all mean not activated. Writing replaces the file whole with one line, "True" or "False",
// or throws: IOException, or NilObjectException when there is no application-data folder.
// False is written only while no link of the program's stands in its font folder.
bool isActivated();
void isActivated(bool value);
} // namespace Module1
