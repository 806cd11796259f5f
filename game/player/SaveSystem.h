#pragma once

#include <string>

namespace pz {

// Reads and writes PlayerData::Instance() as player.dat in the persistent data folder.
// Main thread only; both operations are synchronous.
class SaveSystem {
public:
    static constexpr const char* FileName = "player.dat";

    // Persistent data folder + "/player.dat".
    static std::string SavePath();
    // Writes the current record atomically (temporary file, flush, rename), so a failed or
    // interrupted save leaves the previous file intact. Logs an error and returns false on failure.
    static bool Save();
    // Loads the record at boot: a new saved record when there is no file, a new record after
    // "Critical error deserializing save. Creating new save file." when the file is damaged or
    // foreign, a new saved record when its version differs; a kept record has its impossible
    // values set back into the bounds of the catalogue and content (SaveRepair); then the play
    // session follows it.
    static void Load();
};

} // namespace pz
