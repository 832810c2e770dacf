#include "FolderItem.h"

void FolderItem::CopyFileTo(const FolderItem& destination) {
    m_lastErrorCode = -1;
    m_lastErrorMessage =
        QStringLiteral("Copying to %1 is not available yet.").arg(destination.m_path);
}
