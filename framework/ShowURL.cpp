/*
 * Hands the address to the desktop's URL handler and only logs a warning when nothing opens it.
 */
#include "framework/ShowURL.h"

#include "framework/Logging.h"

#include <QDesktopServices>
#include <QUrl>

void ShowURL(const QString& address) {
    if (!QDesktopServices::openUrl(QUrl(address)))
        qCWarning(LIRAMOND_LOG) << "No application opened" << address;
}
