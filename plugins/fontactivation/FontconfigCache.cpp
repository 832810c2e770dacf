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

} // namespace FontconfigCache
