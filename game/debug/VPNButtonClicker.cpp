#include "game/debug/VPNButtonClicker.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace pz {

void VPNButtonClicker::Update() {
    if (!Input::GetSecondaryPointerDown())
        return;
    PointerEventData data;
    Button* button = nullptr;
    if (m_CanvasSampler.Sample(&GetGameObject(), data, button) && button)
        button->Click(); // does nothing when the button is not interactable
}

} // namespace pz
