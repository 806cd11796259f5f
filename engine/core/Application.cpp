/*
 * Keeps the program's two folder paths in file-local strings that start from built-in defaults and
 * can be replaced by the setters. The getters return references, so one held across a Set call
 * shows the new path.
 */
#include "engine/core/Application.h"

namespace pz {
namespace {
std::string g_DataPath = ".";
#if defined(PAWZOLLA_CONTENT_DIR)
std::string g_StreamingAssets = PAWZOLLA_CONTENT_DIR; // packed with the program (the browser build)
#else
std::string g_StreamingAssets = PAWZOLLA_SOURCE_DIR "/content";
#endif
} // namespace

const std::string& Application::PersistentDataPath() {
    return g_DataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    g_DataPath = std::move(path);
}
const std::string& Application::StreamingAssetsPath() {
    return g_StreamingAssets;
}
void Application::SetStreamingAssetsPath(std::string path) {
    g_StreamingAssets = std::move(path);
}
std::string Application::Version() {
    return PAWZOLLA_VERSION;
}

} // namespace pz
