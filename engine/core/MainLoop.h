#pragma once

#include <functional>

namespace pz {

// Drives a run's frames the way its platform wants them driven. On a desktop Run calls `frame`
// back to back until it returns false, then returns `finish()`. A browser must get every frame
// back (it draws the canvas, delivers input and keeps the tab responsive between frames), so
// there Run hands `frame` to the page's frame callback and never returns: after the last frame it
// ends the program with `finish()` as its exit code. Whatever `frame` and `finish` use must
// therefore live on the heap, owned by them, not on the caller's stack.
class MainLoop {
public:
    enum class Pace {
        Display,     // one frame per display refresh (a player's run)
        AsFastAsCan, // back to back (a scripted run, whose frame time is fixed anyway)
    };
    static int Run(std::function<bool()> frame, std::function<int()> finish, Pace pace);
};

} // namespace pz
