#include "plugins/fontactivation/FontconfigCache.h"

#include "framework/Logging.h"

#include <QFile>
#include <fontconfig/fontconfig.h>

namespace {
const FcChar8* Fc(const QByteArray& path) {
    return reinterpret_cast<const FcChar8*>(path.constData());
}
} // namespace

namespace FontconfigCache {

bool IsFontFile(const QString& path) {
    int faces = 0;
    FcPattern* pattern = FcFreeTypeQuery(Fc(QFile::encodeName(path)), 0, nullptr, &faces);
    if (!pattern)
        return false;
    FcPatternDestroy(pattern);
    return faces > 0;
}

void Refresh(const QString& folder) {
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

void Forget(const QString& folder) {
    if (!FcDirCacheUnlink(Fc(QFile::encodeName(folder)), FcConfigGetCurrent()))
        qCWarning(LIRAMOND_LOG) << "Could not remove the fontconfig cache of" << folder;
}

QSet<QByteArray> ApplicationFontFiles() {
    QSet<QByteArray> files;
    const FcFontSet* set = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.insert(QByteArray(reinterpret_cast<const char*>(file)));
    }
    return files;
}

} // namespace FontconfigCache
