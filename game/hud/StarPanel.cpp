/*
 * Drives the row of star slots in the HUD. Each action-phase reset unlights the stars, rewinds the
 * counter and shows as many slots as the level needs. Sending a star takes two steps:
 * GetNextPanelTarget reserves the next slot and returns its index, and LightUpPanel later lights
 * that index. These operations work through s_Instance, which is set at first start, so before
 * then they have no effect on any panel.
 */
#include "game/hud/StarPanel.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"

namespace pz {

void StarPanel::OnFirstStart() {
    s_Instance = this;
    m_StarAnimators.clear();
    for (const Ref<Image>& slot : Stars) {
        Animator* animator = nullptr;
        if (slot) {
            animator = slot->GetComponent<Animator>();
            if (!animator)
                animator = slot->GetGameObject().GetComponentInChildren<Animator>(true);
        }
        // A null is stored for a slot without an animator, so that the indices here stay equal to
        // those of Stars.
        m_StarAnimators.emplace_back(animator);
    }
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { OnActionPhaseReset(); });
}

void StarPanel::OnDestroy() {
    m_Subscriptions.Clear();
    // Another panel may have taken over the instance by now, and it must keep it.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void StarPanel::OnActionPhaseReset() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    // Boss levels hide the panel; with no current level it stays visible.
    GetGameObject().SetActive(!level || level->bossID.empty());
    StopAllRoutines();
    for (const Ref<Animator>& animator : m_StarAnimators)
        if (animator)
            animator->SetBool(LitUpParameter, false);
    // The next star of the new attempt is sent to slot 0 again.
    m_LitUpStars = 0;
    const int stars = level ? static_cast<int>(level->stars.size()) : 0;
    // The larger need wins: 3 stars with a target of 5 show 5 slots, and with no level all slots
    // are hidden.
    SetStars(std::max(stars, level ? level->CatsketBallTarget : 0));
}

void StarPanel::SetStars(int count) {
    StarPanel* panel = s_Instance;
    if (!panel)
        return;
    const int slots = static_cast<int>(panel->Stars.size());
    // Too large a count is only reported; the loop below then shows every slot there is.
    if (count > slots)
        Log::Error("StarPanel has " + std::to_string(slots) + " slots; cannot show " + std::to_string(count) +
                   " stars.");
    for (int i = 0; i < slots; ++i)
        if (Image* slot = panel->Stars[static_cast<size_t>(i)].Get())
            slot->GetGameObject().SetActive(i < count);
}

Image* StarPanel::GetStar(int index) {
    StarPanel* panel = s_Instance;
    if (!panel || index < 0 || index >= static_cast<int>(panel->Stars.size()))
        return nullptr;
    return panel->Stars[static_cast<size_t>(index)].Get();
}

RectTransform* StarPanel::GetNextPanelTarget(int& index) {
    StarPanel* panel = s_Instance;
    if (!panel) {
        // LightUpPanel ignores -1, so the caller can pass the index on without testing it.
        index = -1;
        return nullptr;
    }
    // The counter moves on at the request, not at the lighting, so two stars under way at once get
    // different slots. It advances even when no slot is left, and the index then lies past the
    // end.
    index = panel->m_LitUpStars++;
    Image* slot = GetStar(index);
    if (!slot) {
        Log::Warning("StarPanel has no slot " + std::to_string(index) + " to send a star to.");
        return nullptr;
    }
    return slot->GetRectTransform();
}

void StarPanel::LightUpPanel(int starIndex) {
    StarPanel* panel = s_Instance;
    if (!panel || starIndex < 0 || starIndex >= static_cast<int>(panel->m_StarAnimators.size()))
        return;
    if (Animator* animator = panel->m_StarAnimators[static_cast<size_t>(starIndex)].Get())
        animator->SetBool(panel->LitUpParameter, true);
}

// The index must lie within Stars, as it is not checked here; the loop in Override ensures that.
Image* StarPanel::EmptyChild(int index) const {
    const Image* slot = Stars[static_cast<size_t>(index)].Get();
    if (!slot)
        return nullptr;
    Transform* empty = slot->GetTransform().Find("empty");
    return empty ? empty->GetGameObject().GetComponent<Image>() : nullptr;
}

void StarPanel::Override(const std::string& full, const std::string& empty) {
    StarPanel* panel = s_Instance;
    if (!panel)
        return;
    for (int i = 0; i < static_cast<int>(panel->Stars.size()); ++i) {
        if (Image* slot = panel->Stars[static_cast<size_t>(i)].Get())
            slot->SetSprite(full);
        // The unlit look is a separate image under the slot, so both sprites have to be replaced.
        // A slot without that child changes only its full sprite.
        if (Image* unlit = panel->EmptyChild(i))
            unlit->SetSprite(empty);
    }
}

void StarPanel::ClearOverride() {
    // The reset handler leaves the sprites alone, so an override lasts across attempts until this
    // call puts the defaults back.
    if (StarPanel* panel = s_Instance)
        Override(panel->FullDefault, panel->EmptyDefault);
}

} // namespace pz
