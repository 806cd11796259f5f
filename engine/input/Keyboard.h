#pragma once

#include "engine/input/Key.h"

namespace pz {

// The keys of a desktop keyboard the game reads, sampled once a frame by the current
// InputSystem. A key held down reports one press: the system's key repeat is not a new press.
// Without an input system nothing is pressed. Frame step only (every-frame hooks, routines).
class Keyboard {
public:
    // The key went down in this frame.
    static bool GetKeyDown(Key key);
    // The key is down.
    static bool GetKey(Key key);
};

} // namespace pz
