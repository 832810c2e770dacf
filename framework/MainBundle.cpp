/*
 * Locates the bundle from the executable's path, reads settings from Resources/bundle.ini, and
 * judges whether the program can run from it. Everything rests on ResourcePath. When it is empty,
 * Setting returns empty strings, and Problem reports the unreadable executable path before
 * anything else. Problem then checks, in order, that bundle.ini is a readable file, that it names
 * an identifier, and that the identifier is plain.
 */
#include "framework/MainBundle.h"

#include "framework/ExactPath.h"
#include "framework/Runtime.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace {
QString IniPath() {
    return QDir(MainBundle::ResourcePath()).filePath(QStringLiteral("bundle.ini"));
}

// Each call opens bundle.ini afresh. Keys sit in the Bundle group, so "Identifier" reads
// Bundle/Identifier. A missing file or key gives an empty string.
QString Setting(const QString& key) {
    if (MainBundle::ResourcePath().isEmpty())
        return {};
    const QSettings ini(IniPath(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Bundle/") + key).toString();
}
} // namespace

namespace MainBundle {

// Empty when the executable's path is unknown: never a folder relative to the working folder.
QString ResourcePath() {
    const QString executable = Runtime::ExecutablePath();
    if (!QFileInfo(executable).isAbsolute())
        return {};
    // The executable sits in bin, so the bundle is one level up: /opt/app/bin/tool gives
    // /opt/app/Resources.
    QDir bundle(QFileInfo(executable).absolutePath());
    bundle.cdUp();
    return bundle.filePath(QStringLiteral("Resources"));
}

QString BundleIdentifier() {
    return Setting(QStringLiteral("Identifier"));
}

QString ApplicationFontsPath() {
    const QString folder = Setting(QStringLiteral("ApplicationFonts"));
    // The setting is relative to Resources. An empty setting yields an empty path, never Resources
    // itself.
    return folder.isEmpty() ? QString() : QDir(ResourcePath()).filePath(folder);
}

QString Problem() {
    if (ResourcePath().isEmpty())
        return QStringLiteral("The program's own path, %1, cannot be read "
                              "exactly (it is not valid UTF-8). Install or move the program "
                              "into a folder whose name is valid UTF-8.")
            .arg(ExactPath::Printable(Runtime::SystemExecutablePath()));
    const QFileInfo ini(IniPath());
    // Both are checked so that a folder, or a file without read permission, is reported here
    // rather than read as empty settings.
    if (!ini.isFile() || !ini.isReadable())
        return QStringLiteral("The bundle description %1 is missing or cannot be read; the "
                              "installation is incomplete.")
            .arg(ini.filePath());
    const QString identifier = BundleIdentifier();
    if (identifier.isEmpty())
        return QStringLiteral("The bundle description %1 names no identifier.").arg(ini.filePath());
    if (!IsPlainIdentifier(identifier))
        return QStringLiteral("The bundle identifier “%1” in %2 is not a plain reverse-DNS name "
                              "(letters, digits and “-” in labels joined by “.”, such as "
                              "org.example.app).")
            .arg(identifier, ini.filePath());
    return {};
}

bool IsPlainIdentifier(const QString& identifier) {
    // The identifier names files ("<identifier>.lock") and a socket: kept well below the limits.
    const QStringList labels = identifier.split(QLatin1Char('.'));
    // "org.example" has two labels and passes. A lone "example", or anything over 200 characters,
    // fails.
    if (identifier.size() > 200 || labels.size() < 2)
        return false;
    // Checked by hand: a pattern would be compiled at every start, before the first window.
    const auto alphanumeric = [](QChar c) {
        // ASCII only: accented or other non-Latin letters fail.
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    };
    return std::all_of(labels.begin(), labels.end(), [&](const QString& label) {
        // Labels may be neither empty nor start or end with "-". So "a..b" and "-a.b" fail, while
        // "my-app.org" passes.
        return !label.isEmpty() && alphanumeric(label.front()) && alphanumeric(label.back()) &&
               std::all_of(label.begin(), label.end(),
                           [&](QChar c) { return alphanumeric(c) || c == u'-'; });
    });
}

} // namespace MainBundle
