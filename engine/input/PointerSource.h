#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace pz {

// One change of the input: the primary pointer (in screen pixels with the origin at the
// bottom-left), the secondary (right) mouse button, a key going down or up, or the window losing
// or regaining the player's focus (minimised or in the background counts as lost). The secondary
// button, keys and focus never press, move or release the primary pointer.
struct PointerEvent {
    enum class Type {
        Press,
        Move,
        Release,
        SecondaryPress,
        SecondaryRelease,
        KeyDown,
        KeyUp,
        FocusLost,
        FocusGained
    };
    Type type = Type::Move;
    Vector2 position{0, 0}; // not used by key and focus events
    Key key = Key::None;    // KeyDown, KeyUp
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
