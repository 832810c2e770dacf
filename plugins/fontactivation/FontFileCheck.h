#pragma once

#include <QString>

// Whether fontconfig can read a font in the file as it is now. The file is judged by its
// identity (device, inode, size, modification and change times), not by its path: a file
// replaced or rewritten since it was last judged is read again, one that has not is not.
namespace FontFileCheck {
// Only a plain file is read: FreeType would block on a pipe and fail on a folder.
bool IsFont(const QString& path);
} // namespace FontFileCheck
