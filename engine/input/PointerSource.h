#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace pz {

// One change of the primary pointer, in screen pixels with the origin at the bottom-left.
struct PointerEvent {
    enum class Type { Press, Move, Release };
    Type type = Type::Move;
    Vector2 position{0, 0};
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
