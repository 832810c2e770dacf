#pragma once

#include "Checked.h"

#include <QPixmap>

using Picture = Checked<const QPixmap>;

namespace Pictures {
// The picture the application carries under that file name, or none.
Picture OpenFromApp(const QString& fileName);
// Where OpenFromApp looks: the compiled-in ":/pictures" unless a test points it elsewhere.
void SetSearchFolder(const QString& folder);
} // namespace Pictures
