#include "FontActivation.h"

#include "FontconfigCache.h"
#include "MainBundle.h"
#include "ProcessFonts.h"
#include "UserFontLinks.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <optional>
#include <utility>

using namespace FontActivation;

namespace {
// The font folders changed under the open batches, each with whether it existed before, and
// those that lost links, to be removed if nothing is left in them.
struct PendingRefresh {
    int openBatches = 0;
    QHash<QString, bool> folders;
    QSet<QString> emptied;
    std::optional<QString> mainBundleIdentifier; // looked up once per batch
};

PendingRefresh& Pending() {
    static PendingRefresh pending;
    return pending;
}

void Changed(const QString& folder, bool existedBefore) {
    Pending().folders.insert(folder, Pending().folders.value(folder, existedBefore));
}

void RefreshChangedFolders() {
    for (const QString& folder : std::exchange(Pending().emptied, {}))
        QDir().rmdir(folder); // only an empty folder goes
    const QHash<QString, bool> folders = std::exchange(Pending().folders, {});
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        const bool exists = QFileInfo(it.key()).isDir();
        if (exists)
            FontconfigCache::Refresh(it.key());
        else
            FontconfigCache::Forget(it.key());
        // The parent's cache lists its subfolders.
        if (exists != it.value())
            FontconfigCache::RefreshSubfolders(QFileInfo(it.key()).absolutePath());
    }
}

// Reading bundle.ini for every file of a batch would cost more than linking it.
QString MainBundleIdentifier() {
    if (!Pending().mainBundleIdentifier)
        Pending().mainBundleIdentifier = MainBundle::BundleIdentifier();
    return *Pending().mainBundleIdentifier;
}

// FreeType would block on a pipe and fail on a folder: only plain files are asked about. A file
// this process has loaded already is known to be a font.
bool IsFontFile(const QString& path) {
    return QFileInfo(path).isFile() &&
           (ProcessFonts::Has(path) || FontconfigCache::IsFontFile(path));
}

int ActivateForUser(const QString& path, const UserFontLinks& links) {
    if (!links.HasFolder())
        return NoFontFolder;
    switch (links.EntryFor(path)) {
    case UserFontLinks::Entry::LinkToFile:
        ProcessFonts::Load(path);
        return Done;
    case UserFontLinks::Entry::LinkToOtherFile:
    case UserFontLinks::Entry::NotALink:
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
        if (folderCreated)
            links.RemoveFolderIfEmpty();
        return NotLoaded;
    }
    if (!links.Link(path)) {
        ProcessFonts::Unload(path);
        // A folder that was there stays as it is, whoever made it and whatever its permissions.
        if (folderCreated)
            links.RemoveFolderIfEmpty();
        return CannotLink;
    }
    Changed(links.Folder(), !folderCreated);
    return Done;
}

int DeactivateForUser(const QString& path, const UserFontLinks& links) {
    if (!links.HasFolder())
        return NoFontFolder;
    switch (links.EntryFor(path)) {
    case UserFontLinks::Entry::None:
        ProcessFonts::Unload(path);
        return Done;
    case UserFontLinks::Entry::NotALink:
        return InTheWay;
    case UserFontLinks::Entry::LinkToFile:
    case UserFontLinks::Entry::DanglingLink:
    case UserFontLinks::Entry::LinkToOtherFile:
        // A link under one of our names in our folder is ours, wherever it points (another copy
        // of the program, nothing, itself); removing it removes no file.
        break;
    }
    if (!links.Unlink(path))
        return CannotUnlink;
    Changed(links.Folder(), true);
    Pending().emptied.insert(links.Folder());
    ProcessFonts::Unload(path);
    return Done;
}
} // namespace

namespace FontActivation {

QString Reason(int result) {
    switch (result) {
    case Done:
        return {};
    case NotAFont:
        return QStringLiteral("not a font file, or unreadable");
    case NoFontFolder:
        return QStringLiteral("the font folder cannot be made");
    case CannotLink:
        return QStringLiteral("the link cannot be made in the font folder");
    case InTheWay:
        return QStringLiteral("another file of that name is in the font folder");
    case CannotUnlink:
        return QStringLiteral("the link cannot be removed from the font folder");
    case NotLoaded:
        return QStringLiteral("the font cannot be loaded");
    }
    return QStringLiteral("error %1").arg(result);
}

QString FontFolder() {
    return UserFontLinks(MainBundleIdentifier()).Folder();
}

Batch::Batch() {
    if (Pending().openBatches++ == 0)
        ProcessFonts::Rescan();
}

Batch::~Batch() {
    if (--Pending().openBatches > 0)
        return;
    RefreshChangedFolders();
    ProcessFonts::Rescan();
    Pending().mainBundleIdentifier.reset();
}

} // namespace FontActivation

int FontActivateMBS(const FolderItem& file, bool OnlyLocal) {
    const Batch batch;
    return FontActivateMBS(file, OnlyLocal, MainBundleIdentifier());
}

int FontDeactivateMBS(const FolderItem& file, bool OnlyLocal) {
    const Batch batch;
    return FontDeactivateMBS(file, OnlyLocal, MainBundleIdentifier());
}

int FontActivateMBS(const FolderItem& file, bool OnlyLocal, const QString& bundleIdentifier) {
    const Batch batch; // one file on its own is a batch of one
    const QString path = file.NativePath();
    if (!IsFontFile(path))
        return NotAFont;
    if (OnlyLocal)
        return ProcessFonts::Load(path) ? Done : NotLoaded;
    return ActivateForUser(path, UserFontLinks(bundleIdentifier));
}

int FontDeactivateMBS(const FolderItem& file, bool OnlyLocal, const QString& bundleIdentifier) {
    const Batch batch;
    const QString path = file.NativePath();
    if (OnlyLocal) {
        ProcessFonts::Unload(path);
        return Done;
    }
    return DeactivateForUser(path, UserFontLinks(bundleIdentifier));
}
