#pragma once

#include <string_view>
#include <vector>

namespace pz {

// The device's haptics: plays named patterns. On a desktop nothing vibrates, so every request is
// written to the event log (type "haptics") and kept in a history that tests read. Main thread.
class Haptics {
public:
    // The patterns of a phone's haptics package, in its numbering.
    enum class Pattern {
        Selection = 0,
        Success = 1,
        Warning = 2,
        Failure = 3,
        LightImpact = 4,
        MediumImpact = 5,
        HeavyImpact = 6,
        None = 7,
    };

    // Prepares device support; idempotent.
    static void Initialize();
    // Releases device support; idempotent.
    static void Release();
    static bool IsInitialized();

    // Plays one pattern (None plays nothing but is still recorded as asked).
    static void Play(Pattern pattern);
    // Every pattern asked for since the last ClearHistory, oldest first.
    static const std::vector<Pattern>& History();
    static void ClearHistory();

    // "Selection", "LightImpact", ...; "Unknown" for values outside the enumeration.
    static std::string_view PatternName(Pattern pattern);
};

} // namespace pz
