#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace pz {

// The game's sounds, synthesised once on first use (call Load() at start-up). The names and
// what they sound like are listed in engine/audio/README.md. Main thread.
class AudioClipLibrary {
public:
    // Builds every clip; later calls do nothing.
    static void Load();
    // The clip of that name, or null (with a warning naming it).
    static AudioClipPtr Get(std::string_view name);
    // A freshly synthesised copy of the named clip (not the shared one), or null.
    static AudioClipPtr Synthesize(std::string_view name);
    // Every clip name, in a fixed order.
    static const std::vector<std::string>& Names();
};

} // namespace pz
