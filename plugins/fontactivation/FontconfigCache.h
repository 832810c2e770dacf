#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// The parts of fontconfig that activation needs, on the process's current configuration.
namespace FontconfigCache {
// True when fontconfig finds at least one face in the file.
bool IsFontFile(const QString& path);
// Scans the folder's fonts anew and writes its cache, so that new processes read the cache
// instead of scanning the folder themselves.
void Refresh(const QString& folder);
// Updates the folder's cache for a subfolder that came or went; the fonts listed stay as cached.
// Does nothing when the folder has no cache yet.
void RefreshSubfolders(const QString& folder);
// True when the configuration reads the folder's fonts: the folder or one above it is among its
// font folders, by its own path or with links resolved.
bool ReadsFolder(const QString& folder);
// Removes the cache of a folder that is gone.
void Forget(const QString& folder);
// The files of the fonts that this process added to its configuration (Qt's font database puts
// the application fonts it loads there), as UTF-8 paths.
QSet<QByteArray> ApplicationFontFiles();
} // namespace FontconfigCache
