#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace pz {

bool Selectable::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && !IsDestroying() &&
           CanvasGroup::Resolve(GetGameObject()).interactable;
}

bool Selectable::Click() {
    return IsInteractable() && OnTap();
}

} // namespace pz
