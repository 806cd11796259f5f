#pragma once

namespace pz {

// Applies the player's sound, music and vibration options to what is already running, the moment
// they change: the music mutes or unmutes, the effects still sounding fall silent or come back.
// Later sounds and haptic patterns read the options when they are asked for. Main thread.
class GameOptions {
public:
    // Reads PlayerData's options (a new player's, all on, without a record).
    static void Apply();
};

} // namespace pz
