#pragma once

#include <string>

namespace pz {

// Reads and writes PlayerData::Instance() as player.dat in the persistent data folder.
// Main thread only. Saves are written at once unless background writes are on (the desktop
// game's run): then Save encodes the record in its frame and a worker writes it, in order.
class SaveSystem {
public:
    static constexpr const char* FileName = "player.dat";

    // Persistent data folder + "/player.dat".
    static std::string SavePath();
    // Writes the current record atomically (temporary file, flush, rename), so a failed or
    // interrupted save leaves the previous file intact. Logs an error and returns false on failure.
    // Does nothing and returns false in a run that does not save (IsSaving).
    // With background writes on, the record is encoded now (so the save holds what the player
    // was shown this frame) and true means it is queued; a failed write is logged by the next
    // Flush (never in a frame that depends on the disk's speed).
    static bool Save();
    // Background writes (off unless told; a build without threads keeps them off). Turning
    // them off writes every queued save first and ends the worker.
    static void SetBackgroundWrites(bool on);
    // Waits, with a bound, until every save requested so far is on disk (at exit, and before a
    // kill the run was told to make); false when the bound passed. At once without a worker.
    static bool Flush();
    // Loads the record at boot: a new saved record when there is no file, a new record after
    // "Critical error deserializing save. Creating new save file." when the file is damaged or
    // foreign (the file is first copied beside itself as "player.dat.damaged-<local time>",
    // never over an earlier copy; when it cannot be copied the run does not save), a new record
    // and a run that does not save when the file exists but cannot be opened, a new saved record
    // when its version differs; a kept record has its impossible
    // values set back into the bounds of the catalogue and content (SaveRepair); then the play
    // session follows it.
    static void Load();
    // False in a run that found a save it could neither open nor keep a copy of: the game plays
    // on a new record and leaves the file as it is. Said once, in a line for the player.
    static bool IsSaving();
    static void ResetForTests();
};

} // namespace pz
