#include "MainBundle.h"

#include "Runtime.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
QString Setting(const QString& key) {
    const QSettings ini(QDir(MainBundle::ResourcePath()).filePath(QStringLiteral("bundle.ini")),
                        QSettings::IniFormat);
    return ini.value(QStringLiteral("Bundle/") + key).toString();
}
} // namespace

namespace MainBundle {

QString ResourcePath() {
    QDir bundle(QFileInfo(Runtime::ExecutablePath()).absolutePath());
    bundle.cdUp();
    return bundle.filePath(QStringLiteral("Resources"));
}

QString BundleIdentifier() {
    return Setting(QStringLiteral("Identifier"));
}

QString ApplicationFontsPath() {
    const QString folder = Setting(QStringLiteral("ApplicationFonts"));
    return folder.isEmpty() ? QString() : QDir(ResourcePath()).filePath(folder);
}

} // namespace MainBundle
