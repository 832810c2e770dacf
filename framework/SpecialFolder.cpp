#include "SpecialFolder.h"

#include <QStandardPaths>

namespace SpecialFolder {

Checked<FolderItem> ApplicationData() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (path.isEmpty())
        return {};
    return Checked<FolderItem>::Make(path);
}

} // namespace SpecialFolder
