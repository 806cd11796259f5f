#pragma once

#include "game/data/IFileProvider.h"

namespace pz {

// Reads from pz::Application::StreamingAssetsPath(). The read runs on the main thread through
// MainThreadRunner::RunSynchronous; a caller on another thread waits for it.
class StreamingAssetsFileProvider final : public IFileProvider {
public:
    std::optional<std::string> GetFileContentsString(const std::string& file) override;
    std::optional<std::vector<uint8_t>> GetFileContentsBytes(const std::string& file) override;
};

} // namespace pz
