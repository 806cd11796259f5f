#include "engine/ui/UIInput.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"

namespace pz {
namespace {
PointerState s_Latest;
std::vector<PointerState> s_Queue;
Ref<Selectable> s_Pressed;
} // namespace

void UIInput::SetPointer(const PointerState& state) {
    s_Latest = state;
    s_Queue.push_back(state);
}

const PointerState& UIInput::Pointer() {
    return s_Latest;
}

void UIInput::Process() {
    const auto samples = std::move(s_Queue);
    s_Queue.clear();
    for (const PointerState& s : samples) {
        // A press captures the control under it even when inert, so it cannot click what lies
        // beneath; the release clicks only if it ends over that same control.
        if (s.pressed)
            s_Pressed = UI::FindSelectableAt(s.position);
        if (s.released) {
            Selectable* pressed = s_Pressed.Get();
            s_Pressed.Reset();
            if (pressed && UI::FindSelectableAt(s.position) == pressed)
                pressed->Click();
        }
    }
}

Selectable* UIInput::PressedTarget() {
    return s_Pressed.Get();
}

void UIInput::Reset() {
    s_Latest = PointerState{};
    s_Queue.clear();
    s_Pressed.Reset();
}

} // namespace pz
