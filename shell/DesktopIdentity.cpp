#include "shell/DesktopIdentity.h"

#include "framework/MainBundle.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>

void SetDesktopIdentity() {
    // Every size drawn for the desktop is compiled in, so the icon needs no installed theme.
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(MainBundle::BundleIdentifier());
}
