#pragma once

#include "engine/core/Event.h"

namespace pz {

// Whether the window has the player's attention: false while it is minimised, hidden or in the
// background. Headless runs have no window and keep the focus for the whole run, unless an input
// script says otherwise. Main thread.
class WindowFocus {
public:
    // Raised with the new state when it changes, while the input system samples the frame's
    // events (before the physics steps); listeners may pause the game but not destroy the engine.
    static Event<bool> OnFocusChanged;

    static bool HasFocus();
    // Sets the state and raises OnFocusChanged when it differs (the input system calls it).
    static void Report(bool focused);
    // Back to focused, without raising (between tests).
    static void Reset();
};

} // namespace pz
