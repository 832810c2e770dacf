#include "ProcessFonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace {
QHash<QString, int>& Loaded() {
    static QHash<QString, int> ids;
    return ids;
}

QString Key(const QString& fontFile) {
    const QFileInfo file(fontFile);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}
} // namespace

namespace ProcessFonts {

bool Load(const QString& fontFile) {
    // Qt's font database needs the GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString key = Key(fontFile);
    if (Loaded().contains(key))
        return true;
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id < 0)
        return false;
    Loaded().insert(key, id);
    return true;
}

void Unload(const QString& fontFile) {
    const auto found = Loaded().constFind(Key(fontFile));
    if (found == Loaded().cend())
        return;
    QFontDatabase::removeApplicationFont(found.value());
    Loaded().erase(found);
}

} // namespace ProcessFonts
