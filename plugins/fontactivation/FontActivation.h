#pragma once

#include "framework/FolderItem.h"

#include <QString>
#include <QStringList>

// Activating a font file for the user's applications: a symbolic link to the file in
// $XDG_DATA_HOME/fonts/<bundle identifier>/, fontconfig's cache for that folder brought up to date
// so that every application started afterwards lists the font, and the font loaded in this
// process unless it is there already. With OnlyLocal, this process alone. Synchronous; Done
// (0) on success.
namespace FontActivation {
enum class Result {
    Done = 0,
    NotAFont = 1,     // missing, unreadable or no font in it
    NoFontFolder = 2, // no bundle identifier, or the folder cannot be made
    CannotLink = 3,
    InTheWay = 4, // a file that is not a link stands under that name
    CannotUnlink = 5,
    NotLoaded = 6, // this process could not load the font
};

// Why the file was not activated or deactivated, for the user; empty for Done.
QString Reason(Result result);
// The main bundle's font folder, where the links are.
QString FontFolder();
// True when fontconfig's configuration reads that folder, so that applications list its fonts.
bool FontFolderIsRead();
// True when a link stands in that folder under any of these font file names.
bool LinksRemain(const QStringList& fontFiles);

// While a batch lives, fontconfig's caches of the changed folders are brought up to date once,
// when the outermost batch ends, instead of after every file: n files cost one scan of the
// folder, not n. The links themselves are made and removed at once.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};
} // namespace FontActivation

// The bundle identifier is the main bundle's.
FontActivation::Result FontActivateMBS(const FolderItem& file, bool OnlyLocal);
FontActivation::Result FontDeactivateMBS(const FolderItem& file, bool OnlyLocal);

FontActivation::Result FontActivateMBS(const FolderItem& file, bool OnlyLocal,
                                       const QString& bundleIdentifier);
FontActivation::Result FontDeactivateMBS(const FolderItem& file, bool OnlyLocal,
                                         const QString& bundleIdentifier);
