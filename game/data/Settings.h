#pragma once

#include <memory>

#include "game/data/IFileProvider.h"

namespace pz {

// Holds the file provider the content loader reads through.
class Settings {
public:
    // A StreamingAssetsFileProvider, created on first use, unless one was injected.
    static IFileProvider& FileProvider();
    // Replaces the provider (tests, tools); null restores the streaming-assets one on next use.
    static void SetFileProvider(std::unique_ptr<IFileProvider> provider);

private:
    static std::unique_ptr<IFileProvider> s_FileProvider;
};

} // namespace pz
