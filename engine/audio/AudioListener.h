#pragma once

namespace pz {

// The ears of the game: one volume and one pause over every audio source (ads silence the game
// through it). Process-wide; main thread.
class AudioListener {
public:
    // Clamped to [0, 1]; 0 silences everything while sources keep playing.
    static void SetVolume(float volume);
    static float Volume();
    // While paused, sources are held where they are and their time stands still.
    static void SetPause(bool paused);
    static bool IsPaused();
};

} // namespace pz
