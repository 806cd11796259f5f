#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pz {

class ObjectiveData;

// The saved progress of one objective. The objective definition it belongs to is looked up by
// ObjectiveID from the objective database each time it is needed (the database stands above the
// player record and registers a finder); that link is not saved, and a definition that has left
// the content reads as none.
class PlayerObjective {
public:
    // The definition of an id, or null; asked afresh on every use.
    using DefinitionFinder = const ObjectiveData* (*)(const std::string& id);

    std::string ObjectiveID;
    int CompletionCount = 0;
    std::vector<float> Values;  // progress counters, one per target value
    int ActiveSlot = -1;        // objective panel slot; negative when inactive
    int64_t CooldownExpiry = 0; // wall-clock ticks before which progress is ignored; 0 = none

    // Replaces the finder (null: no definitions).
    static void SetDefinitionFinder(DefinitionFinder finder);
    // This objective's definition, or null when none is registered under its id.
    const ObjectiveData* Definition() const;

    // Puts it on the panel in `slot` with its counters at zero (one per definition value).
    void Activate(int slot);
    // Takes it off the panel; counters and count stay.
    void Deactivate();
    // Adds inc[i] to Values[i]; entries beyond the shorter of the two are ignored.
    void IncreaseValues(const std::vector<float>& inc);
    // Every counter has reached its target. False without a definition: nothing can be claimed
    // for an objective the content no longer describes.
    bool IsComplete() const;
    // Sets every counter to its target (the skip flow).
    void MarkComplete();
    // Claimed: one more completion, counters at zero, off the panel.
    void Complete();
    // The target of every definition value.
    std::vector<float> GetTargetValues() const;
    // min(y, x + z * CompletionCount) of value i; the largest float (after an error line) for an
    // index the definition does not have.
    float CalculateTarget(int i) const;
    // The caption with its targets filled in; the id when there is no definition.
    std::string ToString() const;

    bool operator==(const PlayerObjective&) const = default;
};

} // namespace pz
