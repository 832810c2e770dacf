/*
 * Thin wrappers over POSIX calls that leave errno as the failing call set it, for byte paths made
 * by Native.
 */
#include "framework/SystemFiles.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SystemFiles {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

bool IsThere(const QByteArray& path) {
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

bool RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS mean the flag or the call is not supported here; any other failure is
    // returned as it is.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: checked just before instead.
    if (IsThere(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

bool WriteAll(int fd, const char* data, qsizetype size) {
    qsizetype written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size_t(size - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would repeat forever, so it becomes a failure with EIO.
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace SystemFiles
