#include "plugins/fontactivation/ProcessFonts.h"

#include "plugins/fontactivation/FontconfigCache.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <optional>

namespace {
QHash<QString, int>& Loaded() {
    static QHash<QString, int> ids;
    return ids;
}

std::optional<QSet<QByteArray>>& LoadedByOthers() {
    static std::optional<QSet<QByteArray>> files;
    return files;
}

QString Key(const QString& fontFile) {
    const QFileInfo file(fontFile);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}
} // namespace

namespace ProcessFonts {

bool Has(const QString& fontFile) {
    if (!LoadedByOthers())
        LoadedByOthers() = FontconfigCache::ApplicationFontFiles();
    // The path as given first: the framework adds the bundle's fonts by the same path.
    if (LoadedByOthers()->contains(fontFile.toUtf8()))
        return true;
    const QString key = Key(fontFile);
    return Loaded().contains(key) || LoadedByOthers()->contains(key.toUtf8());
}

bool Load(const QString& fontFile) {
    // Qt's font database needs the GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // Adding a font again would only cost time and clear Qt's font caches.
    if (Has(fontFile))
        return true;
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id < 0)
        return false;
    Loaded().insert(Key(fontFile), id);
    return true;
}

void Unload(const QString& fontFile) {
    if (Loaded().isEmpty())
        return;
    const auto found = Loaded().constFind(Key(fontFile));
    if (found == Loaded().cend())
        return;
    QFontDatabase::removeApplicationFont(found.value());
    if (LoadedByOthers()) { // it may have been looked up as someone else's
        LoadedByOthers()->remove(fontFile.toUtf8());
        LoadedByOthers()->remove(found.key().toUtf8());
    }
    Loaded().erase(found);
}

void Rescan() {
    LoadedByOthers().reset();
}

} // namespace ProcessFonts
