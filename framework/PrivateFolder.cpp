#include "framework/PrivateFolder.h"

#include "framework/ExactPath.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace {
// Opens the folder when it is the user's own and closed to everyone else; a link, another
// owner or a folder open to others could let someone else take or fake what is made there.
UniqueFd OpenIfPrivate(const QString& path) {
    UniqueFd folder(::open(QFile::encodeName(path).constData(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info = {};
    if (!folder || ::fstat(folder.Get(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return {};
    return folder;
}

// A folder made by the user alone is closed to others; one that exists is taken only if it is.
UniqueFd MakeIfMissingAndOpen(const QString& path) {
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    return OpenIfPrivate(path);
}

std::optional<QString> CacheHome() {
    if (qgetenv("XDG_CACHE_HOME").startsWith('/'))
        return ExactPath::FromEnvironment("XDG_CACHE_HOME");
    if (const auto home = ExactPath::FromEnvironment("HOME"))
        return *home + QStringLiteral("/.cache");
    return std::nullopt;
}

// The home folder may be shared by several machines: each has its own runtime folder there.
QString HostFolderName() {
    QString host = QSysInfo::machineHostName();
    host.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("runtime-") + (host.isEmpty() ? QStringLiteral("localhost") : host);
}
} // namespace

PrivateFolder PrivateFolder::ForRuntime() {
    const auto runtime = ExactPath::FromEnvironment("XDG_RUNTIME_DIR");
    // QDir::tempPath() is empty when $TMPDIR names no folder.
    const QString temporary = QDir::tempPath();
    const bool hasTemporary = QDir::isAbsolutePath(temporary);
    const QString temporaryFolder =
        hasTemporary
            ? temporary + QStringLiteral("/runtime-%1").arg(static_cast<qulonglong>(::getuid()))
            : QStringLiteral("a folder in the temporary folder");
    const auto cache = CacheHome();
    const QString cacheFolder = cache ? *cache + QLatin1Char('/') + HostFolderName()
                                      : QStringLiteral("a folder in the cache folder");

    PrivateFolder found;
    if (runtime && found.Take(*runtime, OpenIfPrivate(*runtime)))
        return found;
    if (hasTemporary && found.Take(temporaryFolder, MakeIfMissingAndOpen(temporaryFolder)))
        return found;
    if (cache) {
        ::mkdir(QFile::encodeName(*cache).constData(), 0700);
        if (found.Take(cacheFolder, MakeIfMissingAndOpen(cacheFolder)))
            return found;
    }
    found.m_problem =
        QStringLiteral("There is no private folder for the lock file of the running copy: %1, "
                       "and neither %2 nor %3 can be made a folder that only you can enter.")
            .arg(runtime ? QStringLiteral("XDG_RUNTIME_DIR (%1) is not a folder that only you "
                                          "can enter")
                               .arg(*runtime)
                         : QStringLiteral("XDG_RUNTIME_DIR is not set to an absolute path"),
                 temporaryFolder, cacheFolder);
    return found;
}

bool PrivateFolder::Take(const QString& path, UniqueFd folder) {
    if (!folder)
        return false;
    m_fd = std::move(folder);
    m_path = path;
    return true;
}

QString PrivateFolder::FilePath(const QByteArray& name) const {
    return m_path + QLatin1Char('/') + QFile::decodeName(name);
}

QByteArray PrivateFolder::ShortPath(const QByteArray& name) const {
    return "/proc/self/fd/" + QByteArray::number(m_fd.Get()) + '/' + name;
}
