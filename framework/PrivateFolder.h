#pragma once

#include "framework/UniqueFd.h"

#include <QByteArray>
#include <QString>

// A folder that only this user can enter, held open: what is made in it is reached through the
// folder that was checked, whatever later happens to its path and however long that path is.
class PrivateFolder {
public:
    // The user's runtime folder: $XDG_RUNTIME_DIR; else $TMPDIR/runtime-<uid>, else
    // $XDG_CACHE_HOME/runtime-<host>, made when missing. Each is taken only when it is a folder
    // of the user's that no one else can enter. When none is, the folder is not open and
    // Problem() says why.
    static PrivateFolder ForRuntime();

    bool IsOpen() const { return static_cast<bool>(m_fd); }
    int Fd() const { return m_fd.Get(); }
    QString Path() const { return m_path; }
    QString Problem() const { return m_problem; }
    // The entry's full path, for messages.
    QString FilePath(const QByteArray& name) const;
    // "/proc/self/fd/<n>/<name>": the entry reached through the open folder, short enough for a
    // local socket's address (107 bytes) however long the folder's own path is.
    QByteArray ShortPath(const QByteArray& name) const;

private:
    bool Take(const QString& path, UniqueFd folder);

    UniqueFd m_fd;
    QString m_path;
    QString m_problem;
};
