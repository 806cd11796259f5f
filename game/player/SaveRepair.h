#pragma once

#include <array>
#include <optional>

#include "game/player/PlayerData.h"

namespace pz {

// What the catalogue and the content allow a saved record to hold. An unknown bound (content
// missing or broken) checks nothing on its side.
struct SaveLimits {
    // Items of each customization tab, numbered 0 .. count - 1 across its pages.
    std::array<std::optional<int>, PlayerData::CustomizationCount> ItemCount;
    // Levels of the progression's first pass, and whether play loops on after them.
    std::optional<int> LevelCount;
    bool LevelsLoop = false;

    // The limits of the shipped content: the customization database when it is initialised,
    // else the catalogue's collection file; the progression and level-pack files.
    static SaveLimits FromContent();
};

// Brings a loaded record that is well-formed but impossible back into bounds: each value the
// game could never have saved is set to the nearest sound one, with one warning line per fix;
// every other value is kept. Returns the number of fixes.
class SaveRepair {
public:
    static int Apply(PlayerData& record, const SaveLimits& limits);
};

} // namespace pz
