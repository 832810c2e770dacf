#pragma once

#include <QByteArray>
#include <QString>

// The few file operations that go straight to the system, so that a failure's errno is the
// failing call's own and a rename never replaces an item.
namespace SystemFiles {

QByteArray Native(const QString& path);

// Whether anything is at the path; a link is not followed.
bool IsThere(const QByteArray& path);

// Renames an item, never over an existing one, whatever the file system: on failure errno says
// why (EEXIST when the new name is taken) and nothing has moved.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to);

// Writes every byte, through interruptions; on failure errno says why.
bool WriteAll(int fd, const char* data, qsizetype size);

} // namespace SystemFiles
