#include "game/player/PlayerObjective.h"

#include <algorithm>

namespace pz {

void PlayerObjective::IncreaseValues(const std::vector<float>& inc) {
    // A save may hold fewer counters than the caller reports; never index past either.
    const size_t n = std::min(inc.size(), Values.size());
    for (size_t i = 0; i < n; ++i)
        Values[i] += inc[i];
}

std::string PlayerObjective::ToString() const {
    return ObjectiveID;
}

} // namespace pz
