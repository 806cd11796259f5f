#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/LevelSettings.h"

namespace pz {

// Whether two levels are near-copies: a player who has won one would win the other with the
// same drags. They are when they have the same mode, the same props (as a multiset), as many
// placements of each kind (stars, hoops, keys, barriers, coin grids), placements of each kind
// that lie on average less than MaxMeanDistance apart once matched pairwise, and timers at most
// MaxTimerGap apart. A placement counts where it starts (a star's location, a barrier's,
// a grid's bottom left corner); its swing is not compared.
class LevelSimilarity {
public:
    static constexpr float MaxMeanDistance = 0.35f; // metres
    static constexpr float MaxTimerGap = 5.0f;      // seconds

    // "stars", "coin rush", "hoops", "table cloth" or "boss".
    static std::string Mode(const LevelSettings& level);

    // The mean distance between the points of two lists of the same length matched greedily:
    // the nearest pair of all first, then the nearest of what is left, and so on. The match does
    // not depend on which list comes first. 0 for two empty lists.
    static float MeanMatchedDistance(const std::vector<Vector3>& a, const std::vector<Vector3>& b);

    // Compares two levels. When they are near-copies, `why` (when given) says what they share:
    // the mode, and the largest mean distance of a kind with the timers.
    static bool NearCopies(const LevelSettings& a, const LevelSettings& b, std::string* why = nullptr);
};

} // namespace pz
