/*
 * Keeps the panel's slots filled from the player record. FillObjectives asks for the lowest free
 * slot and hands it to ActivateNextObjective, which takes the next onboarding id or, once those
 * are used up, lets SelectObjective walk the category cycle. The chosen id is stored as
 * LastObjectiveID, and the next selection uses it both as its starting point in the cycle and as
 * the objective to leave out. Progress through onboarding also lives in the player record, so the
 * picker itself holds only settings.
 */
#include "game/meta/ObjectivePicker.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/player/PlayerData.h"

namespace pz {

namespace {
// With a max of 3, slots 0 to 2 count; -1 (no slot) and a stored slot of 3 or more do not.
bool InSlotRange(int slot, int max) {
    return slot >= 0 && slot < max;
}
} // namespace

void ObjectivePicker::FillObjectives() {
    // The counter bounds the attempts. A slot that could not be filled stays the lowest free one
    // and is tried again, so looping until no slot is free might never end. With one of three
    // slots taken, this runs at most twice.
    for (int n = ActiveObjectivesCount(); n < MaxActiveObjectives; ++n) {
        const int slot = GetFreeSlot();
        if (slot < 0)
            break;
        ActivateNextObjective(slot);
    }
}

int ObjectivePicker::ActiveObjectivesCount() const {
    const PlayerData* player = PlayerData::Instance();
    if (!player)
        return 0;
    int count = 0;
    for (const auto& [id, objective] : player->Objectives)
        if (InSlotRange(objective.ActiveSlot, MaxActiveObjectives))
            ++count;
    return count;
}

int ObjectivePicker::GetFreeSlot() const {
    PlayerData* player = PlayerData::Instance();
    if (!player)
        return -1;
    for (int slot = 0; slot < MaxActiveObjectives; ++slot)
        if (!player->GetObjectiveBySlot(slot))
            return slot;
    return -1;
}

// Walks the onboarding ids from the player's saved index and returns the first that exists and
// holds no slot. An index outside the list, negative included, means the sequence is over.
std::optional<std::string> ObjectivePicker::NextOnboardingObjective(PlayerData& player) {
    const int count = static_cast<int>(OnboardingObjectives.size());
    while (player.OnboardingObjectiveIndex >= 0 && player.OnboardingObjectiveIndex < count) {
        const std::string& id = OnboardingObjectives[static_cast<size_t>(player.OnboardingObjectiveIndex)];
        // Advanced before the checks, so an id is used up even when it is passed over. With three
        // ids and index 1, a missing second id moves the index to 2, the third is returned, and
        // the index rests at 3.
        ++player.OnboardingObjectiveIndex;
        // A step the content no longer has is passed over, so the sequence never stalls on it.
        const PlayerObjective* objective = player.GetObjectiveById(id);
        if (objective && objective->ActiveSlot < 0)
            return id;
    }
    return std::nullopt;
}

void ObjectivePicker::ActivateNextObjective(int slot) {
    PlayerData* player = PlayerData::Instance();
    if (!player || slot < 0)
        return;
    std::optional<std::string> id = NextOnboardingObjective(*player);
    if (!id)
        id = SelectObjective();
    PlayerObjective* objective = id ? player->Objectives.Find(*id) : nullptr;
    if (!objective) {
        Log::Error("ObjectivePicker: no objective for slot " + std::to_string(slot) + "; it stays empty.");
        return;
    }
    objective->Activate(slot);
    // Set for onboarding picks too, so the category rotation carries on from the last onboarding
    // objective.
    player->LastObjectiveID = *id;
}

ObjectiveCategory ObjectivePicker::GetNextCategory(ObjectiveCategory previous) const {
    // Calling front() on an empty cycle would be undefined behaviour, so the category is handed
    // back unchanged.
    if (Cycle.empty())
        return previous;
    const auto it = std::find(Cycle.begin(), Cycle.end(), previous);
    if (it == Cycle.end()) {
        Log::Error("Category " + ObjectiveCategoryName(previous) + " is not in the cycle");
        return Cycle.front();
    }
    const auto next = std::next(it);
    return next == Cycle.end() ? Cycle.front() : *next;
}

// Finds the minimum and gathers its holders in one pass. Completion counts 2, 1, 1, 3 go like
// this: the 2 is taken, the first 1 clears the list and starts it again, the second 1 joins, the 3
// is skipped.
std::vector<std::string> ObjectivePicker::CollectLowestCountObjectives(ObjectiveCategory category) const {
    std::vector<std::string> candidates;
    const PlayerData* player = PlayerData::Instance();
    if (!player)
        return candidates;
    int lowest = INT_MAX;
    for (const auto& [id, objective] : player->Objectives) {
        const ObjectiveData* data = objective.Definition();
        // The slot test keeps an objective already on the panel from being put in a second slot.
        if (!data || data->category != category || !data->active || objective.ActiveSlot >= 0)
            continue;
        if (objective.CompletionCount > lowest)
            continue;
        if (objective.CompletionCount < lowest)
            candidates.clear();
        if (AllowLastChallengeRepeat || !player->LastObjectiveID || *player->LastObjectiveID != id)
            candidates.push_back(id);
        // Lowered even when the last objective was just left out. If that one has count 0 and the
        // others 1, the list ends up empty and SelectObjective moves on to the next category.
        lowest = objective.CompletionCount;
    }
    return candidates;
}

std::optional<std::string> ObjectivePicker::SelectObjective() {
    PlayerData* player = PlayerData::Instance();
    if (!player)
        return std::nullopt;
    if (Cycle.empty()) {
        Log::Error("ObjectivePicker: the category cycle is empty; no objective is picked.");
        return std::nullopt;
    }
    // After an objective the content no longer has (or none yet), the rotation starts at its
    // first category.
    ObjectiveCategory category = Cycle.back();
    if (player->LastObjectiveID)
        if (const PlayerObjective* last = player->Objectives.Find(*player->LastObjectiveID))
            if (const ObjectiveData* data = last->Definition())
                category = data->category;
    // Each category once: with none to offer, the search ends instead of turning forever.
    for (size_t tries = 0; tries < Cycle.size(); ++tries) {
        // Stepping comes before collecting, so the last objective's own category is tried last. In
        // a cycle of three, after the second category the order is third, first, second.
        category = GetNextCategory(category);
        const std::vector<std::string> candidates = CollectLowestCountObjectives(category);
        if (!candidates.empty())
            return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    }
    Log::Error("ObjectivePicker: no category of the cycle has an objective to offer.");
    return std::nullopt;
}

} // namespace pz
