#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace pz {

// The primary pointer (the mouse, or the first finger on a touch screen), sampled once a frame
// by the current InputSystem. Without one, nothing is pressed and the position is (0, 0).
//
// "Pressed" and "released" are per step. The frame step (every-frame hooks, routines) sees a
// press during the frame that sampled it. Physics steps see it in the first physics step that
// runs from that frame on, and only there: a frame with two physics steps does not report it
// twice, and a frame with none passes it on to the next frame's first physics step. Releases
// work the same way. A press and a release in one frame both report, with the pointer not held.
class Input {
public:
    // The pointer went down in this step.
    static bool GetPointerDown();
    // The pointer is down.
    static bool GetPointer();
    // The pointer went up in this step.
    static bool GetPointerUp();
    // Pixels, origin at the bottom-left like pz::Screen; the last known position when up.
    static Vector2 PointerPosition();

    // For development tools, in the frame step only: the secondary (right) mouse button went
    // down in this frame (it never presses the primary pointer), and a key went down in this
    // frame.
    static bool GetSecondaryPointerDown();
    static bool GetKeyDown(Key key);
};

} // namespace pz
