#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace pz {

// One change of the primary pointer, in screen pixels with the origin at the bottom-left; also
// the secondary (right) mouse button and the keys development tools listen to, which never move
// or press the primary pointer.
struct PointerEvent {
    enum class Type { Press, Move, Release, SecondaryPress, SecondaryRelease, KeyDown };
    Type type = Type::Move;
    Vector2 position{0, 0}; // not used by KeyDown
    Key key = Key::None;    // KeyDown only
};

// Where the InputSystem gets pointer and key events from (the window, a script, a test).
class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Called once a frame, before the physics steps: appends, oldest first, the events that
    // happened up to realTime (seconds since start-up). Main thread.
    virtual void Poll(double realTime, std::vector<PointerEvent>& out) = 0;
};

} // namespace pz
