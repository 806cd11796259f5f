#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pz {

// The saved progress of one objective. The objective definition it belongs to is looked up by
// ObjectiveID from the objective database; that link is not saved.
class PlayerObjective {
public:
    std::string ObjectiveID;
    int CompletionCount = 0;
    std::vector<float> Values;  // progress counters, one per target value
    int ActiveSlot = -1;        // objective panel slot; negative when inactive
    int64_t CooldownExpiry = 0; // wall-clock ticks before which progress is ignored; 0 = none

    // Adds inc[i] to Values[i]; entries beyond the shorter of the two are ignored.
    void IncreaseValues(const std::vector<float>& inc);
    // Text form for logs and cards.
    std::string ToString() const;

    bool operator==(const PlayerObjective&) const = default;
};

} // namespace pz
