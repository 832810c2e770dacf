#include "FontActivation.h"

#include "FontconfigCache.h"
#include "MainBundle.h"
#include "ProcessFonts.h"
#include "UserFontLinks.h"

#include <QFileInfo>

using namespace FontActivation;

namespace {
// FreeType would block on a pipe and fail on a folder: only plain files are asked about.
bool IsFontFile(const QString& path) {
    return QFileInfo(path).isFile() && FontconfigCache::IsFontFile(path);
}

QString ParentOf(const QString& folder) {
    return QFileInfo(folder).absolutePath();
}

int ActivateForUser(const QString& path, const UserFontLinks& links) {
    if (!links.HasFolder())
        return NoFontFolder;
    switch (links.EntryFor(path)) {
    case UserFontLinks::Entry::LinkToFile:
        ProcessFonts::Load(path);
        return Done;
    case UserFontLinks::Entry::Other:
        return InTheWay;
    case UserFontLinks::Entry::DanglingLink:
        // A link to nothing hides no one's font: it makes way for the new one.
        if (!links.Unlink(path))
            return CannotLink;
        break;
    case UserFontLinks::Entry::None:
        break;
    }
    bool folderCreated = false;
    if (!links.MakeFolder(&folderCreated))
        return NoFontFolder;
    // Loaded first, so that a font this process cannot use is never offered to the others.
    if (!ProcessFonts::Load(path)) {
        links.RemoveFolderIfEmpty();
        return NotLoaded;
    }
    if (!links.Link(path)) {
        ProcessFonts::Unload(path);
        links.RemoveFolderIfEmpty();
        return CannotLink;
    }
    FontconfigCache::Refresh(links.Folder());
    if (folderCreated)
        FontconfigCache::RefreshSubfolders(ParentOf(links.Folder()));
    return Done;
}

int DeactivateForUser(const QString& path, const UserFontLinks& links) {
    if (!links.HasFolder())
        return NoFontFolder;
    switch (links.EntryFor(path)) {
    case UserFontLinks::Entry::None:
        ProcessFonts::Unload(path);
        return Done;
    case UserFontLinks::Entry::Other:
        return InTheWay;
    case UserFontLinks::Entry::LinkToFile:
    case UserFontLinks::Entry::DanglingLink:
        break;
    }
    if (!links.Unlink(path))
        return CannotUnlink;
    if (links.RemoveFolderIfEmpty()) {
        FontconfigCache::Forget(links.Folder());
        FontconfigCache::RefreshSubfolders(ParentOf(links.Folder()));
    } else {
        FontconfigCache::Refresh(links.Folder());
    }
    ProcessFonts::Unload(path);
    return Done;
}
} // namespace

int FontActivateMBS(const FolderItem& file, bool OnlyLocal) {
    return FontActivateMBS(file, OnlyLocal, MainBundle::BundleIdentifier());
}

int FontDeactivateMBS(const FolderItem& file, bool OnlyLocal) {
    return FontDeactivateMBS(file, OnlyLocal, MainBundle::BundleIdentifier());
}

int FontActivateMBS(const FolderItem& file, bool OnlyLocal, const QString& bundleIdentifier) {
    const QString path = file.NativePath();
    if (!IsFontFile(path))
        return NotAFont;
    if (OnlyLocal)
        return ProcessFonts::Load(path) ? Done : NotLoaded;
    return ActivateForUser(path, UserFontLinks(bundleIdentifier));
}

int FontDeactivateMBS(const FolderItem& file, bool OnlyLocal, const QString& bundleIdentifier) {
    const QString path = file.NativePath();
    if (OnlyLocal) {
        ProcessFonts::Unload(path);
        return Done;
    }
    return DeactivateForUser(path, UserFontLinks(bundleIdentifier));
}
