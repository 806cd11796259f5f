/*
 * Keeps the objectives button and its badge in step with the player record. Refresh does the work
 * at the start and on every frame: it asks IsAlertDue, unlocks the feature if needed, then sets
 * the two visuals.
 */
#include "game/screens/ObjectiveAlert.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"

namespace pz {

bool ObjectiveAlert::IsAlertDue() {
    PlayerData* player = PlayerData::Instance();
    if (!player)
        return false;
    // The first empty slot ends the search, so an objective behind a gap is not seen.
    for (int slot = 0;; ++slot) {
        const PlayerObjective* objective = player->GetObjectiveBySlot(slot);
        if (!objective)
            return false;
        // A cooling-down objective waits for its turn: nothing on it can be claimed yet.
        if (objective->CooldownExpiry == 0 && objective->IsComplete())
            return true;
    }
}

bool ObjectiveAlert::IsDisplayingAlert() const {
    const GameObject* root = m_WidgetRoot.Get();
    const CanvasGroup* alert = m_AlertCanvas.Get();
    // The exact comparison works because Refresh sets the alpha to exactly 1 or 0.
    return root && root->ActiveInHierarchy() && alert && alert->Alpha() == 1.0f;
}

void ObjectiveAlert::OnFirstStart() {
    Refresh();
}

void ObjectiveAlert::Update() {
    Refresh();
}

void ObjectiveAlert::Refresh() {
    const bool due = IsAlertDue();
    PlayerData* player = PlayerData::Instance();
    // Testing the flag first limits the save to the frame that unlocks the feature.
    if (due && HideUntilFirstAvailable && player && !player->UnlockedObjectiveFeature) {
        player->UnlockedObjectiveFeature = true;
        SaveSystem::Save();
    }
    const bool shown = !HideUntilFirstAvailable || (player && player->UnlockedObjectiveFeature);
    if (GameObject* root = m_WidgetRoot.Get(); root && root->ActiveSelf() != shown)
        root->SetActive(shown);
    if (CanvasGroup* alert = m_AlertCanvas.Get())
        alert->SetAlpha(due ? 1.0f : 0.0f);
}

} // namespace pz
