/*
 * Calls the frame function until it returns false, then the finish function, whose result becomes
 * the exit code. The desktop build does this in a plain loop. The Emscripten build puts both
 * functions in a heap object, which Step gets back on each browser callback and frees after the
 * last frame.
 */
#include "engine/core/MainLoop.h"

#include <memory>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace pz {

#if defined(__EMSCRIPTEN__)
namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void Step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame())
        return;
    emscripten_cancel_main_loop();
    const std::unique_ptr<Loop> owned(loop);
    const int code = owned->finish();
    emscripten_force_exit(code);
}
} // namespace

int MainLoop::Run(std::function<bool()> frame, std::function<int()> finish, Pace pace) {
    auto* loop = new Loop{std::move(frame), std::move(finish)};
    // A rate of 0 follows the browser's animation frames. The last 0 makes this call return, so
    // that the timing can still be changed below, which needs an existing main loop.
    emscripten_set_main_loop_arg(Step, loop, 0, 0);
    if (pace == Pace::AsFastAsCan)
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    // Unwinds to the browser; the frames go on from its callbacks.
    emscripten_exit_with_live_runtime();
    return 0;
}
#else
int MainLoop::Run(std::function<bool()> frame, std::function<int()> finish, Pace) {
    while (frame()) {
    }
    return finish();
}
#endif

} // namespace pz
