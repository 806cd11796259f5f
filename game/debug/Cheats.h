#pragma once

namespace pz {

// The development cheats of the cheat panel. Each one used is written to the event log as a
// "cheat" line naming it and its values, and added to ActiveCheats for the rest of the run, so a
// log or a report never passes off a cheated result as played. Main thread, at a frame's start
// (where UI taps run).
class Cheats {
public:
    // Wins the level being played, with the score earned so far; false (with a warning) when no
    // level is in play.
    static bool WinLevel();
    // Adds coins or keys to the player's record and saves it; false for a count below 1.
    static bool AddCoins(int amount);
    static bool AddKeys(int amount);
    // Plays raw level `level` from the front end, like the level selector (the saved level is
    // not changed); false for a negative level or before the game has loaded.
    static bool JumpToLevel(int level);
    // Deletes the save and starts again with a new player's record, from its first level.
    static bool ResetSave();
};

} // namespace pz
