#include "fonts/Module1.h"

#include "fonts/FontTable.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/SpecialFolder.h"
#include "framework/SystemLog.h"
#include "framework/TextStreams.h"
#include "plugins/fontactivation/FontActivation.h"
#include "shell/App.h"

namespace Module1 {

bool Activated = false;

namespace {
bool Succeeded(FontActivation::Result result, QString* reason) {
    if (reason)
        *reason = FontActivation::Reason(result);
    return result == FontActivation::Result::Done;
}
} // namespace

bool RegisterFontForURL(const QString& path, QString* reason) {
    if (path.isEmpty())
        return Succeeded(FontActivation::Result::Done, reason);
    const FolderItem file(path, FolderItem::PathModeShell);
    if (Succeeded(FontActivateMBS(file, false), reason))
        return true;
    System::DebugLog(QStringLiteral("Problem activating ") + path);
    return false;
}

bool UnRegisterFontForURL(const QString& path, QString* reason) {
    if (path.isEmpty())
        return Succeeded(FontActivation::Result::Done, reason);
    const FolderItem file(path, FolderItem::PathModeShell);
    if (Succeeded(FontDeactivateMBS(file, false), reason))
        return true;
    System::DebugLog(QStringLiteral("Problem with font ") + path);
    return false;
}

namespace {
// "activated.txt" in the application-data folder named after the bundle; the folder is made
// when missing, by reading as well as by writing. Both names are exact: another program's
// "ACTIVATED.TXT" is not ours.
FolderItem StateFile() {
    const FolderItem folder = SpecialFolder::ApplicationData()->Child(App().BundleIdentifier());
    if (!folder.IsFolder())
        folder.CreateAsFolder();
    return folder.Child(QStringLiteral("activated.txt"));
}

// Looks for the text chunk by chunk, so that a file of any size is read in bounded memory.
bool Contains(TextInputStream& stream, const QString& text) {
    constexpr qint64 kChunkBytes = 64 * 1024;
    QString carried; // the end of the last chunk, where a match may begin
    while (!stream.EndOfFile()) {
        const QString chunk = stream.Read(kChunkBytes);
        if (chunk.isEmpty())
            break;
        const QString window = carried + chunk;
        if (window.contains(text))
            return true;
        carried = window.right(text.size() - 1);
    }
    return false;
}
} // namespace

bool isActivated() {
    try {
        const FolderItem file = StateFile();
        if (!file.Exists())
            return false;
        const auto stream = TextInputStream::Open(file);
        stream->SetEncoding(TextInputStream::Encoding::MacRoman);
        const bool found = Contains(*stream, QStringLiteral("True"));
        stream->Close();
        return found;
    } catch (const IOException&) {
        return false;
    } catch (const NilObjectException&) { // no application-data folder
        return false;
    }
}

void isActivated(bool value) {
    // A link of the program's that remains is an active font: a quit in the middle of a click,
    // or links that another copy left, keep the state True so that the next start offers to
    // deactivate them.
    const bool activated = value || FontActivation::LinksRemain(FontTable::Files());
    const auto stream = TextOutputStream::Create(StateFile());
    stream->WriteLine(activated ? QStringLiteral("True") : QStringLiteral("False"));
    stream->Close();
}

} // namespace Module1
