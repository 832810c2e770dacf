#include "FontconfigCache.h"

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
    if (FcCache* cache =
            FcDirCacheRead(Fc(QFile::encodeName(folder)), FcTrue, FcConfigGetCurrent()))
        FcDirCacheUnload(cache);
}

void RefreshSubfolders(const QString& folder) {
    if (FcCache* cache = FcDirCacheRescan(Fc(QFile::encodeName(folder)), FcConfigGetCurrent()))
        FcDirCacheUnload(cache);
}

void Forget(const QString& folder) {
    FcDirCacheUnlink(Fc(QFile::encodeName(folder)), FcConfigGetCurrent());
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
