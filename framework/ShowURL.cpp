#include "ShowURL.h"

#include <QDesktopServices>
#include <QUrl>

void ShowURL(const QString& address) {
    QDesktopServices::openUrl(QUrl(address));
}
