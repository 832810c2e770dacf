#pragma once

#include "framework/Checked.h"

#include <QString>
#include <functional>

// A file or folder by its absolute path; the item need not exist.
class FolderItem {
public:
    enum PathMode { PathModeShell = 1, PathModeNative = 3 };

    explicit FolderItem(const QString& path, int pathMode = PathModeNative);

    // The entry of that name in this folder. Inside the main bundle, when no entry has exactly
    // that name, the one entry whose name matches without regard to case is taken, so "appfonts"
    // finds "appFonts"; elsewhere names are exact.
    FolderItem Child(const QString& name, bool followAliases = true) const;
    Checked<FolderItem> Parent() const;

    QString Name() const;
    QString NativePath() const { return m_path; }
    QString ShellPath() const;
    QString URLPath() const;
    bool Exists() const;
    bool IsFolder() const;

    // Creates this folder; throws IOException when it cannot.
    void CreateAsFolder() const;

    // Copies this file or folder (with everything inside) to the destination's place under the
    // destination's name. Failures only set LastErrorCode, as callers may ignore them. A quit
    // signal cancels the copy (ECANCELED) and leaves things as they were, unless it comes while
    // the copy is being put in place: that step completes first.
    void CopyFileTo(const FolderItem& destination);
    int LastErrorCode() const { return m_lastErrorCode; }
    QString LastErrorMessage() const { return m_lastErrorMessage; }

    // Points of a copy where tests act (send a signal, say) to see what a quit there leaves.
    enum class CopyStep {
        FileCopied,    // a file is complete; the next is not begun
        BlockCopied,   // a block of a file is written; more may follow
        TrashInfoMade, // replacing: the Trash's information file exists, not yet written
        MovedToTrash,  // replacing: what was there is in the Trash; the copy is still hidden
    };
    static void SetCopyStepHook(std::function<void(CopyStep)> hook);

    bool operator==(const FolderItem& other) const { return m_path == other.m_path; }

private:
    QString m_path;
    int m_lastErrorCode = 0;
    QString m_lastErrorMessage;
};
