#include "game/data/StreamingAssetsFileProvider.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "game/runtime/MainThreadRunner.h"

namespace pz {

namespace {
// Reads on the main thread and waits for it. On any failure logs one line and gives no value;
// the wait always ends, because RunSynchronous either runs the read or skips it.
std::optional<std::string> Read(const std::string& file) {
    const std::string path = FileUtil::Join(Application::StreamingAssetsPath(), file);
    std::optional<std::string> text;
    std::string why = "the main-thread runner did not run the read";
    MainThreadRunner::RunSynchronous([&] {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            why = "file not found";
            return;
        }
        text = FileUtil::ReadAll(path);
        if (!text)
            why = "the file could not be read";
    });
    if (!text)
        Log::Error("Content: no content was read from '" + path + "': " + why + ".");
    return text;
}
} // namespace

std::optional<std::string> StreamingAssetsFileProvider::GetFileContentsString(const std::string& file) {
    return Read(file);
}

std::optional<std::vector<uint8_t>>
StreamingAssetsFileProvider::GetFileContentsBytes(const std::string& file) {
    auto text = Read(file);
    if (!text)
        return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

} // namespace pz
