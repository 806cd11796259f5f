/*
 * Tracks an objective's counters against targets worked out on demand from its definition and
 * CompletionCount. Activate zeroes the counters and assigns a slot, IncreaseValues adds progress,
 * IsComplete compares, and Complete raises the count and frees the slot. One finder serves all
 * objectives, and while it is null they have no definitions.
 */
#include "game/player/PlayerObjective.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "game/data/ObjectiveData.h"
#include "game/player/Counter.h"

namespace pz {

namespace {
PlayerObjective::DefinitionFinder s_Finder = nullptr;
} // namespace

void PlayerObjective::SetDefinitionFinder(DefinitionFinder finder) {
    s_Finder = finder;
}

const ObjectiveData* PlayerObjective::Definition() const {
    return s_Finder ? s_Finder(ObjectiveID) : nullptr;
}

void PlayerObjective::Activate(int slot) {
    const ObjectiveData* data = Definition();
    // Sizing from the definition brings a saved objective back in line when its number of values
    // has changed. Without a definition the counters keep their number and are only zeroed.
    Values.assign(data ? data->values.size() : Values.size(), 0.0f);
    ActiveSlot = slot;
}

void PlayerObjective::Deactivate() {
    ActiveSlot = -1;
}

void PlayerObjective::IncreaseValues(const std::vector<float>& inc) {
    // A save may hold fewer counters than the caller reports; never index past either.
    const size_t n = std::min(inc.size(), Values.size());
    for (size_t i = 0; i < n; ++i)
        Values[i] += inc[i];
}

bool PlayerObjective::IsComplete() const {
    const ObjectiveData* data = Definition();
    if (!data || data->values.empty())
        return false;
    // A missing counter counts as unfinished: with two definition values and one saved counter, i
    // = 1 returns false whatever the first counter holds.
    for (size_t i = 0; i < data->values.size(); ++i)
        if (i >= Values.size() || Values[i] < data->Target(i, CompletionCount))
            return false;
    return true;
}

void PlayerObjective::MarkComplete() {
    const std::vector<float> targets = GetTargetValues();
    // No definition gives no targets; returning here keeps the saved counters instead of replacing
    // them with an empty list.
    if (targets.empty())
        return;
    Values = targets;
}

void PlayerObjective::Complete() {
    // Targets depend on this count, so raising it moves the objective on to its next targets. Ask
    // IsComplete or read the finished targets before this call.
    CompletionCount = Counter::Add(CompletionCount, 1);
    std::fill(Values.begin(), Values.end(), 0.0f);
    ActiveSlot = -1;
}

std::vector<float> PlayerObjective::GetTargetValues() const {
    std::vector<float> targets;
    if (const ObjectiveData* data = Definition())
        for (size_t i = 0; i < data->values.size(); ++i)
            targets.push_back(data->Target(i, CompletionCount));
    return targets;
}

float PlayerObjective::CalculateTarget(int i) const {
    const ObjectiveData* data = Definition();
    const size_t size = data ? data->values.size() : 0;
    if (i < 0 || static_cast<size_t>(i) >= size) {
        Log::Error("Invalid Target calculation: index " + std::to_string(i) + " for a " +
                   std::to_string(size) + " size array for objective " + ObjectiveID);
        // The largest float keeps an invalid index from looking like a target that ordinary
        // progress has reached, as 0 would.
        return std::numeric_limits<float>::max();
    }
    return data->Target(static_cast<size_t>(i), CompletionCount);
}

std::string PlayerObjective::ToString() const {
    const ObjectiveData* data = Definition();
    if (!data)
        return ObjectiveID;
    return FormatCaption(data->caption, GetTargetValues());
}

} // namespace pz
