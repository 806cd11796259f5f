/*
 * Owns the one file provider shared by the whole program, creating the default when none is set.
 */
#include "game/data/Settings.h"

#include "game/data/StreamingAssetsFileProvider.h"

namespace pz {

std::unique_ptr<IFileProvider> Settings::s_FileProvider;

IFileProvider& Settings::FileProvider() {
    if (!s_FileProvider)
        s_FileProvider = std::make_unique<StreamingAssetsFileProvider>();
    return *s_FileProvider;
}

// Destroys the previous provider, so references obtained earlier from FileProvider() must no
// longer be used.
void Settings::SetFileProvider(std::unique_ptr<IFileProvider> provider) {
    s_FileProvider = std::move(provider);
}

} // namespace pz
