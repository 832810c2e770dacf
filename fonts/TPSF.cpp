#include "fonts/TPSF.h"

#include "framework/MainBundle.h"
#include "shell/App.h"

namespace TPSF {

Checked<FolderItem> Resources() {
    static Checked<FolderItem> mResourcesFolder;
    if (!mResourcesFolder || !mResourcesFolder->Exists())
        mResourcesFolder = Checked<FolderItem>::Make(MainBundle::ResourcePath());
    return mResourcesFolder;
}

QString BundleIdentifier() {
    static QString mBundleIdentifier;
    if (mBundleIdentifier.isEmpty())
        mBundleIdentifier = MainBundle::BundleIdentifier();
    return mBundleIdentifier;
}

} // namespace TPSF

// The identifier is asked of the application object; it is the bundle's, whichever object asks.
QString App::BundleIdentifier() const {
    return TPSF::BundleIdentifier();
}
