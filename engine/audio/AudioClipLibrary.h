#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace pz {

// Named clip builders, registered by the content, and the one shared clip of each name. A clip
// knows its length at once and is made the first time its samples are needed (a device starting
// a voice): headless, none is ever made. Main thread.
class AudioClipLibrary {
public:
    using Builder = AudioClipPtr (*)();

    // Registers (or replaces, before its clip was first asked for) a builder of a clip of
    // `seconds`; the builder's samples are fitted to that length.
    static void Register(std::string name, float seconds, Builder build);
    // The shared clip of that name, made on first use; null (with a warning naming it) for a
    // name nobody registered.
    static AudioClipPtr Get(std::string_view name);
    // A freshly built copy of the named clip (not the shared one), or null.
    static AudioClipPtr Synthesize(std::string_view name);
    // Every registered name, in registration order.
    static const std::vector<std::string>& Names();
};

} // namespace pz
