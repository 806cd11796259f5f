#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace pz {

// Keys the game reads from a desktop keyboard; others are not reported.
enum class Key { Escape, P, Space, Return };

// One change of the input: the primary pointer (in screen pixels with the origin at the
// bottom-left), a key going down or up, or the window losing or regaining the player's focus
// (minimised or in the background counts as lost). Key and focus events leave the pointer where
// it is.
struct PointerEvent {
    enum class Type { Press, Move, Release, KeyDown, KeyUp, FocusLost, FocusGained };
    Type type = Type::Move;
    Vector2 position{0, 0};
    Key key = Key::Escape; // KeyDown, KeyUp
};

// Where the InputSystem gets pointer events from (the window, a script, a test).
class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Called once a frame, before the physics steps: appends, oldest first, the events that
    // happened up to realTime (seconds since start-up). Main thread.
    virtual void Poll(double realTime, std::vector<PointerEvent>& out) = 0;
};

} // namespace pz
