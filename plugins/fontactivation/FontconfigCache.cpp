/*
 * Wraps the fontconfig calls that activation makes against the current configuration. Each path is
 * first turned into bytes with QFile::encodeName. The calls look for faces in a file, rewrite,
 * rescan or delete a folder's cache, and check whether the configured font folders cover a folder.
 * A cache handed back by fontconfig is unloaded at once, since only the cache file on disk
 * matters.
 */
#include "plugins/fontactivation/FontconfigCache.h"

#include "framework/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fontconfig/fontconfig.h>

namespace {
const FcChar8* Fc(const QByteArray& path) {
    return reinterpret_cast<const FcChar8*>(path.constData());
}

// The path and every folder above it, up to the root.
void AddWithParents(const QString& path, QSet<QByteArray>* paths) {
    // For "/home/u/fonts" this adds "/home/u/fonts", "/home/u", "/home" and "/". A slash at index
    // 0 leads to "/", and "/" ends the loop. A name with no slash also falls through to "/".
    for (QString at = path; !at.isEmpty();) {
        paths->insert(QFile::encodeName(at));
        const qsizetype slash = at.lastIndexOf(QLatin1Char('/'));
        at = slash > 0 ? at.left(slash)
                       : (at == QLatin1String("/") ? QString() : QStringLiteral("/"));
    }
}
} // namespace

namespace FontconfigCache {

bool IsFontFile(const QString& path) {
    int faces = 0;
    // The query is for face 0, but faces receives the number of faces in the whole file.
    FcPattern* pattern = FcFreeTypeQuery(Fc(QFile::encodeName(path)), 0, nullptr, &faces);
    if (!pattern)
        return false;
    FcPatternDestroy(pattern);
    return faces > 0;
}

void Refresh(const QString& folder) {
    // With FcTrue, the folder is scanned anew and its cache written, even when a valid cache is
    // already on disk.
    FcCache* cache = FcDirCacheRead(Fc(QFile::encodeName(folder)), FcTrue, FcConfigGetCurrent());
    if (!cache) {
        // New processes scan the folder themselves: slower, but they still see its fonts.
        qCWarning(LIRAMOND_LOG) << "Could not refresh the fontconfig cache of" << folder;
        return;
    }
    FcDirCacheUnload(cache);
}

void RefreshSubfolders(const QString& folder) {
    if (FcCache* cache = FcDirCacheRescan(Fc(QFile::encodeName(folder)), FcConfigGetCurrent()))
        FcDirCacheUnload(cache);
}

bool ReadsFolder(const QString& folder) {
    QSet<QByteArray> within;
    // Both the cleaned path and the canonical path go in, each with all its ancestors. A font
    // folder at or above either form then matches.
    AddWithParents(QDir::cleanPath(folder), &within);
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty())
        AddWithParents(canonical, &within);
    // Fontconfig reads its font folders and everything below them.
    QList<QByteArray> others;
    bool read = false;
    FcStrList* dirs = FcConfigGetFontDirs(FcConfigGetCurrent());
    while (FcChar8* dir = dirs ? FcStrListNext(dirs) : nullptr) {
        const QByteArray path(reinterpret_cast<const char*>(dir));
        // The assignment is meant. The loop stops at the first font folder found in the set.
        if ((read = within.contains(path)))
            break;
        others << path;
    }
    if (dirs)
        FcStrListDone(dirs);
    // A font folder named through a link; rare enough to resolve only when nothing else matched.
    for (qsizetype i = 0; !read && i < others.size(); ++i) {
        const QString resolved = QFileInfo(QFile::decodeName(others[i])).canonicalFilePath();
        read = !resolved.isEmpty() && within.contains(QFile::encodeName(resolved));
    }
    return read;
}

void Forget(const QString& folder) {
    if (!FcDirCacheUnlink(Fc(QFile::encodeName(folder)), FcConfigGetCurrent()))
        qCWarning(LIRAMOND_LOG) << "Could not remove the fontconfig cache of" << folder;
}

QSet<QByteArray> ApplicationFontFiles() {
    QSet<QByteArray> files;
    const FcFontSet* set = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
    // The set is null when the process has added no application fonts, and then the result is
    // empty.
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.insert(QByteArray(reinterpret_cast<const char*>(file)));
    }
    return files;
}

} // namespace FontconfigCache
