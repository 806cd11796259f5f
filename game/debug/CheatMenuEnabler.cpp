/*
 * Looks up the canvas group once at first start, then switches its alpha and interactability
 * together; without a group only the flag changes.
 */
#include "game/debug/CheatMenuEnabler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace pz {

void CheatMenuEnabler::OnFirstStart() {
    m_CanvasGroup = GetComponent<CanvasGroup>();
    SetEnabled(false);
}

void CheatMenuEnabler::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    if (CanvasGroup* group = m_CanvasGroup.Get()) {
        group->SetAlpha(enabled ? 1.0f : 0.0f);
        group->SetInteractable(enabled);
    }
}

} // namespace pz
