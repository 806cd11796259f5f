#pragma once

#include "engine/core/Math.h"

namespace pz {

// The screen in pixels and its safe area (the part free of notches and rounded corners). The
// window or the headless driver sets them; the origin is the bottom-left corner.
class Screen {
public:
    static int Width();
    static int Height();
    static Rect SafeArea();
    static void SetSize(int width, int height);
    // Sets the safe area; an empty rectangle means the whole screen.
    static void SetSafeArea(const Rect& area);
};

} // namespace pz
