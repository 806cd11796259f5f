/*
 * Gates taps: Click reaches OnTap only when the own flag, active state, destruction state and
 * canvas groups all permit it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIEvent.h"

namespace pz {

bool Selectable::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && ReceivesUIEvents(this) &&
           CanvasGroup::Resolve(GetGameObject()).interactable;
}

bool Selectable::Click() {
    return IsInteractable() && OnTap();
}

} // namespace pz
