#include "shell/DesktopIdentity.h"

#include "framework/FirstPaint.h"
#include "framework/MainBundle.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>

namespace {
QIcon ApplicationIcon() {
    // Every size drawn for the desktop is compiled in, so the icon needs no installed theme.
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    return icon;
}
} // namespace

void SetDesktopIdentity() {
    QGuiApplication::setDesktopFileName(MainBundle::BundleIdentifier());
    // Decoding every size for the window manager need not hold up the first paint; windows
    // already shown take the icon when it is set.
    FirstPaint::Then([] { QApplication::setWindowIcon(ApplicationIcon()); });
}
