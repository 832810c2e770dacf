/*
 * Finds the user's application-data folder from XDG_DATA_HOME or HOME through ExactPath, and
 * settles those variables early. ApplicationDataProblem repeats DataFolderPath's checks in the
 * same order to name the variable that failed.
 */
#include "framework/SpecialFolder.h"

#include "framework/ExactPath.h"

#include <pwd.h>
#include <unistd.h>

namespace {
const char* const kDataHome = "XDG_DATA_HOME";

std::optional<QString> DataFolderPath() {
    // An absolute XDG_DATA_HOME wins even when ExactPath cannot read it exactly, giving none
    // rather than falling back to HOME.
    if (qgetenv(kDataHome).startsWith('/'))
        return ExactPath::FromEnvironment(kDataHome);
    if (const auto home = ExactPath::FromEnvironment("HOME"))
        return *home + QStringLiteral("/.local/share");
    return std::nullopt;
}
} // namespace

namespace SpecialFolder {

Checked<FolderItem> ApplicationData() {
    const auto path = DataFolderPath();
    if (!path)
        return {};
    return Checked<FolderItem>::Make(*path);
}

QString ApplicationDataProblem() {
    if (DataFolderPath())
        return {};
    const QByteArray dataHome = qgetenv(kDataHome);
    if (dataHome.startsWith('/'))
        return QStringLiteral("The data folder named by XDG_DATA_HOME, %1, has a name that "
                              "cannot be read exactly (it is not valid UTF-8).")
            .arg(ExactPath::Printable(dataHome));
    const QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return QStringLiteral("The home folder %1 has a name that cannot be read exactly (it is "
                              "not valid UTF-8).")
            .arg(ExactPath::Printable(home));
    return QStringLiteral("The home folder is not known: HOME is not an absolute path and the "
                          "user database names none.");
}

void SettleEnvironment() {
    // HOME is replaced only when unset or relative, and only by an absolute folder from the user
    // database; otherwise it stays as it is.
    if (!qgetenv("HOME").startsWith('/')) {
        const passwd* user = ::getpwuid(::getuid());
        if (user && user->pw_dir && user->pw_dir[0] == '/')
            qputenv("HOME", user->pw_dir);
    }
    if (qEnvironmentVariableIsSet(kDataHome) && !qgetenv(kDataHome).startsWith('/'))
        qunsetenv(kDataHome);
}

} // namespace SpecialFolder
