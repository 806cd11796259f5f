#pragma once

#include <string>

namespace pz {

// Where the application keeps and reads its files.
class Application {
public:
    // The persistent data folder (save file, preferences, analytics).
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The read-only content folder that holds JSON/.
    static const std::string& StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    static std::string Version();
};

} // namespace pz
