/*
 * Keeps one member of a linked group shown by switching the members' ActiveState objects. A press
 * reaches the others directly through OtherToggles, with no central owner.
 */
#include "game/widgets/ToggleGroup.h"

#include "engine/core/GameObject.h"

namespace pz {

void ToggleGroup::OnFirstStart() {
    if (Default && !m_Updated)
        SetActiveState(true);
}

void ToggleGroup::OnPress() {
    m_Updated = true;
    SetActiveState(true);
    for (const Ref<ToggleGroup>& other : OtherToggles) {
        ToggleGroup* member = other.Get();
        if (!member || member == this)
            continue;
        member->SetActiveState(false);
        // Marks the others as decided too, so a default member that starts later does not show
        // itself beside the pressed one.
        member->m_Updated = true;
    }
}

bool ToggleGroup::Selected() const {
    const GameObject* state = ActiveState.Get();
    return state && state->ActiveSelf();
}

void ToggleGroup::SetActiveState(bool on) {
    if (GameObject* state = ActiveState.Get())
        state->SetActive(on);
}

} // namespace pz
