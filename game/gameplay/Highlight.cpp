/*
 * Forwards state changes to one object; m_Active starts false, so a first Activate(false) leaves
 * it untouched.
 */
#include "game/gameplay/Highlight.h"

#include "engine/core/GameObject.h"

namespace pz {

void Highlight::Activate(bool active) {
    if (active == m_Active)
        return;
    m_Active = active;
    if (GameObject* highlight = m_HighlightInstance.Get())
        highlight->SetActive(active);
}

} // namespace pz
