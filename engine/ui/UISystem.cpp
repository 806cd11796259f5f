/*
 * Hit-tests pointer taps against freshly updated layout, then lets a stale flag limit draw-list
 * building to frames that request it.
 */
#include "engine/ui/UISystem.h"

#include "engine/ui/UI.h"
#include "engine/ui/UIInput.h"

namespace pz {

void UISystem::BeginFrame() {
    UI::UpdateLayout();
    UIInput::Process();
}

void UISystem::EndFrame() {
    m_Stale = true;
}

const UIDrawList& UISystem::DrawList() {
    if (m_Stale) {
        m_Stale = false;
        UI::BuildDrawList(m_DrawList);
    }
    return m_DrawList;
}

} // namespace pz
