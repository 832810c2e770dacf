#include "Module1.h"

#include "FolderItem.h"
#include "Runtime.h"
#include "SpecialFolder.h"
#include "SystemLog.h"
#include "TPSF.h"
#include "TextStreams.h"
#include "fontactivation/FontActivation.h"
#include "shell/App.h"

namespace Module1 {

bool Activated = false;

bool RegisterFontForURL(const QString& path) {
    if (path.isEmpty())
        return true;
    const FolderItem file(path, FolderItem::PathModeShell);
    if (FontActivateMBS(file, false) == 0)
        return true;
    System::DebugLog(QStringLiteral("Problem activating ") + path);
    return false;
}

void UnRegisterFontForURL(const QString& path) {
    if (path.isEmpty())
        return;
    const FolderItem file(path, FolderItem::PathModeShell);
    if (FontDeactivateMBS(file, false) == 0)
        return;
    System::DebugLog(QStringLiteral("Problem with font ") + path);
    Runtime::Quit(0);
}

namespace {
// "activated.txt" in the application-data folder named after the bundle; the folder is made
// when missing, by reading as well as by writing.
FolderItem StateFile() {
    const FolderItem folder = SpecialFolder::ApplicationData()->Child(App().BundleIdentifier());
    if (!folder.IsFolder())
        folder.CreateAsFolder();
    return folder.Child(QStringLiteral("activated.txt"));
}
} // namespace

bool isActivated() {
    const FolderItem file = StateFile();
    if (!file.Exists())
        return false;
    try {
        const auto stream = TextInputStream::Open(file);
        stream->SetEncoding(TextInputStream::Encoding::MacRoman);
        const QString text = stream->ReadAll();
        stream->Close();
        return text.contains(QStringLiteral("True"));
    } catch (const IOException&) {
        return false;
    }
}

void isActivated(bool value) {
    const auto stream = TextOutputStream::Create(StateFile());
    stream->WriteLine(value ? QStringLiteral("True") : QStringLiteral("False"));
    stream->Close();
}

} // namespace Module1
