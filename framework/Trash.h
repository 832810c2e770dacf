#pragma once

#include <QString>
#include <functional>
#include <optional>

// The user's Trash ($XDG_DATA_HOME/Trash, as freedesktop.org lays it out), where what the
// program replaces for the user goes instead of being removed for good. Qt 6.4's
// QFile::moveToTrash loops for ever on a long name or a damaged Trash, and with no Trash folder
// moves the item into the working directory; hence this small, careful version.
namespace Trash {

struct Trashed {
    QString itemPath; // where the item now lies, in Trash/files
    QString infoPath; // its information file, in Trash/info
};

struct Failure {
    int code = 0;   // errno
    QString reason; // what could not be done, without the system's error text
};

// Moves the item at the path (a link there, not what it points to) into the Trash, with its
// information file. On failure nothing has moved and the result is empty. infoMade, when given,
// runs once the information file exists and before it is written: tests interrupt the move there.
std::optional<Trashed> MoveToTrash(const QString& path, Failure& failure,
                                   const std::function<void()>& infoMade = {});

// Moves a trashed item back to its place and removes its information file.
bool PutBack(const Trashed& trashed, const QString& path);

// The root folder, the user's home folder, and every folder that holds it. A link is none of
// them: replacing it replaces only the link.
bool HoldsHomeFolder(const QString& path);

} // namespace Trash
