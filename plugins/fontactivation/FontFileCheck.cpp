/*
 * Tells whether a path holds a font. Each file once found to be a font is remembered under its
 * encoded path, with its stat identity at that time. A later call with the same identity answers
 * without asking fontconfig again, and any other answer removes the entry.
 */
#include "plugins/fontactivation/FontFileCheck.h"

#include "plugins/fontactivation/FontconfigCache.h"

#include <QFile>
#include <QHash>
#include <sys/stat.h>
#include <tuple>

namespace {
// Every field must match. The change time also moves on chmod, link or rename, and both times
// compare to the nanosecond.
struct Identity {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;
    bool operator==(const Identity& other) const {
        return std::tie(device, inode, size, modified.tv_sec, modified.tv_nsec, changed.tv_sec,
                        changed.tv_nsec) == std::tie(other.device, other.inode, other.size,
                                                     other.modified.tv_sec, other.modified.tv_nsec,
                                                     other.changed.tv_sec, other.changed.tv_nsec);
    }
};

// The files found to be fonts, each as it was then.
QHash<QByteArray, Identity>& Fonts() {
    static QHash<QByteArray, Identity> fonts;
    return fonts;
}
} // namespace

namespace FontFileCheck {

bool IsFont(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    struct stat status {};
    // A missing path, or one that is not a regular file, also forgets any earlier verdict.
    if (::stat(file.constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        Fonts().remove(file);
        return false;
    }
    const Identity now{status.st_dev, status.st_ino, status.st_size, status.st_mtim,
                       status.st_ctim};
    const auto known = Fonts().constFind(file);
    if (known != Fonts().cend() && known.value() == now)
        return true;
    // A file that was a font and has been rewritten into something else is dropped here.
    if (!FontconfigCache::IsFontFile(path)) {
        Fonts().remove(file);
        return false;
    }
    Fonts().insert(file, now);
    return true;
}

} // namespace FontFileCheck
