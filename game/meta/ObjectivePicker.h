#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/data/ObjectiveData.h"

namespace pz {

class PlayerData;

// Chooses which objective fills a panel slot: the onboarding sequence first, then a random one
// from the next category of the rotation, among the least completed. Reads and changes the
// current player record. Main thread only.
class ObjectivePicker : public Asset {
public:
    static constexpr const char* ResourcePath = "ObjectivePicker";

    // Editor values.
    std::vector<std::string> OnboardingObjectives; // ids, in the order new players get them
    std::vector<ObjectiveCategory> Cycle;          // the category rotation
    bool AllowLastChallengeRepeat = false;
    int MaxActiveObjectives = 3; // panel slots

    // Fills every free slot, one objective each.
    void FillObjectives();
    // Objectives holding one of the slots.
    int ActiveObjectivesCount() const;
    // The lowest slot no objective holds, or -1.
    int GetFreeSlot() const;
    // Puts the next objective in `slot` (counters at zero) and makes it the player's last one. A
    // slot stays empty, after an error line, when no objective can be found for it.
    void ActivateNextObjective(int slot);
    // The entry of the cycle after `previous`, wrapping; the first entry (after an error line)
    // when `previous` is not in the cycle.
    ObjectiveCategory GetNextCategory(ObjectiveCategory previous) const;
    // Ids of the active, unslotted objectives of `category` with the lowest completion count, in
    // the order the player record holds them; without the last objective unless repeats are allowed.
    std::vector<std::string> CollectLowestCountObjectives(ObjectiveCategory category) const;
    // A random pick from the first category after the last objective's that has candidates; none
    // (after an error line) when no category of the cycle has any.
    virtual std::optional<std::string> SelectObjective();

private:
    std::optional<std::string> NextOnboardingObjective(PlayerData& player);
};

} // namespace pz
