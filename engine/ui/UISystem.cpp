#include "engine/ui/UISystem.h"

#include "engine/ui/UI.h"
#include "engine/ui/UIInput.h"

namespace pz {

void UISystem::BeginFrame() {
    UI::UpdateLayout();
    UIInput::Process();
}

void UISystem::EndFrame() {
    UI::BuildDrawList(m_DrawList);
}

} // namespace pz
