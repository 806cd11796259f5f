#pragma once

#include "engine/core/Math.h"

namespace pz {

class Selectable;

// The primary pointer as the input layer samples it: pressed and released are this frame's
// edges, held is the level; position in screen pixels (origin bottom-left).
struct PointerState {
    bool pressed = false;
    bool held = false;
    bool released = false;
    Vector2 position{0, 0};
};

// Turns the primary pointer into taps on UI controls: a control is tapped when the pointer is
// pressed and released over the same control and it is still interactable at release.
// Main thread only.
class UIInput {
public:
    // Queues a pointer sample; samples are processed in order by the next Process(), so a press
    // and release fed in one frame still make a tap.
    static void SetPointer(const PointerState& state);
    // The latest pointer sample (edges as sampled).
    static const PointerState& Pointer();
    // Handles the queued samples (UISystem calls it once per frame, before the frame's hooks).
    static void Process();
    // The control captured by the current press, or null.
    static Selectable* PressedTarget();
    // Forgets the pointer, the queue and any press in progress.
    static void Reset();
};

} // namespace pz
