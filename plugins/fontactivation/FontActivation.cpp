#include "plugins/fontactivation/FontActivation.h"

#include "framework/MainBundle.h"
#include "plugins/fontactivation/FontFileCheck.h"
#include "plugins/fontactivation/FontconfigCache.h"
#include "plugins/fontactivation/ProcessFonts.h"
#include "plugins/fontactivation/UserFontLinks.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <map>
#include <memory>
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
    // The link folders in use, each opened once per batch.
    std::map<QString, std::unique_ptr<UserFontLinks>> links;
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

// The link folder of the bundle, kept open while the batch lasts.
UserFontLinks& LinksOf(const QString& bundleIdentifier) {
    std::unique_ptr<UserFontLinks>& links = Pending().links[bundleIdentifier];
    if (!links)
        links = std::make_unique<UserFontLinks>(bundleIdentifier);
    return *links;
}

Result ActivateForUser(const QString& path, UserFontLinks& links) {
    if (!links.HasFolder())
        return Result::NoFontFolder;
    bool folderCreated = false;
    if (!links.MakeFolder(&folderCreated))
        return Result::NoFontFolder;
    // Loaded first, so that a font this process cannot use is never offered to the others.
    if (!ProcessFonts::Load(path)) {
        if (folderCreated)
            links.RemoveFolderIfEmpty();
        return Result::NotLoaded;
    }
    switch (links.Link(path)) {
    case UserFontLinks::Linked::Made:
    case UserFontLinks::Linked::TakenOver:
        Changed(links.Folder(), !folderCreated);
        return Result::Done;
    case UserFontLinks::Linked::AlreadyThere:
        return Result::Done;
    case UserFontLinks::Linked::InTheWay:
        ProcessFonts::Unload(path);
        return Result::InTheWay;
    case UserFontLinks::Linked::Failed:
        break;
    }
    ProcessFonts::Unload(path);
    // A folder that was there stays as it is, whoever made it and whatever its permissions.
    if (folderCreated)
        links.RemoveFolderIfEmpty();
    return Result::CannotLink;
}

Result DeactivateForUser(const QString& path, UserFontLinks& links) {
    if (!links.HasFolder())
        return Result::NoFontFolder;
    // A link under one of our names in our folder is ours, wherever it points (another copy of
    // the program, nothing, itself); removing it removes no file.
    switch (links.Unlink(path)) {
    case UserFontLinks::Unlinked::Removed:
        Changed(links.Folder(), true);
        Pending().emptied.insert(links.Folder());
        break;
    case UserFontLinks::Unlinked::NothingThere:
        break;
    case UserFontLinks::Unlinked::NotALink:
        return Result::InTheWay;
    case UserFontLinks::Unlinked::Failed:
        return Result::CannotUnlink;
    }
    ProcessFonts::Unload(path);
    return Result::Done;
}
} // namespace

namespace FontActivation {

QString Reason(Result result) {
    switch (result) {
    case Result::Done:
        return {};
    case Result::NotAFont:
        return QStringLiteral("not a font file, or unreadable");
    case Result::NoFontFolder:
        return QStringLiteral("the font folder cannot be made");
    case Result::CannotLink:
        return QStringLiteral("the link cannot be made in the font folder");
    case Result::InTheWay:
        return QStringLiteral("another file of that name is in the font folder");
    case Result::CannotUnlink:
        return QStringLiteral("the link cannot be removed from the font folder");
    case Result::NotLoaded:
        return QStringLiteral("the font cannot be loaded");
    }
    return QStringLiteral("error %1").arg(static_cast<int>(result));
}

QString FontFolder() {
    const Batch batch;
    return LinksOf(MainBundleIdentifier()).Folder();
}

bool FontFolderIsRead() {
    const QString folder = FontFolder();
    return !folder.isEmpty() && FontconfigCache::ReadsFolder(folder);
}

bool LinksRemain(const QStringList& fontFiles) {
    const Batch batch;
    return LinksOf(MainBundleIdentifier()).AnyLink(fontFiles);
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
    Pending().links.clear();
}

} // namespace FontActivation

Result FontActivateMBS(const FolderItem& file, bool OnlyLocal) {
    const Batch batch;
    return FontActivateMBS(file, OnlyLocal, MainBundleIdentifier());
}

Result FontDeactivateMBS(const FolderItem& file, bool OnlyLocal) {
    const Batch batch;
    return FontDeactivateMBS(file, OnlyLocal, MainBundleIdentifier());
}

Result FontActivateMBS(const FolderItem& file, bool OnlyLocal, const QString& bundleIdentifier) {
    const Batch batch; // one file on its own is a batch of one
    const QString path = file.NativePath();
    // What the file holds now, whatever it held when this process loaded it.
    if (!FontFileCheck::IsFont(path))
        return Result::NotAFont;
    if (OnlyLocal)
        return ProcessFonts::Load(path) ? Result::Done : Result::NotLoaded;
    return ActivateForUser(path, LinksOf(bundleIdentifier));
}

Result FontDeactivateMBS(const FolderItem& file, bool OnlyLocal, const QString& bundleIdentifier) {
    const Batch batch;
    const QString path = file.NativePath();
    if (OnlyLocal) {
        ProcessFonts::Unload(path);
        return Result::Done;
    }
    return DeactivateForUser(path, LinksOf(bundleIdentifier));
}
