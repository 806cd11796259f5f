/*
 * Folds the groups on an object and its ancestors into one state, walking upwards until a group
 * ignores its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace pz {

void CanvasGroup::SetAlpha(float alpha) {
    // NaN would pass through clamp unchanged.
    if (std::isnan(alpha))
        return;
    m_Alpha = std::clamp(alpha, 0.0f, 1.0f);
}

bool CanvasGroup::Accumulate(const GameObject& object, State& state) {
    bool goOn = true;
    for (const auto& c : object.Components()) {
        auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (!group || !group->Enabled() || group->IsDestroying())
            continue;
        state.alpha *= group->m_Alpha;
        state.interactable = state.interactable && group->m_Interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->m_BlocksRaycasts;
        // No break here: other groups on the same object still count, so two at alpha 0.5 give
        // 0.25.
        if (group->m_IgnoreParentGroups)
            goOn = false;
    }
    return goOn;
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
    State state;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (!Accumulate(t->GetGameObject(), state))
            break;
    return state;
}

} // namespace pz
