/*
 * Links routines that await one another into a chain and records what the innermost one is waiting
 * for. Awaiting a child makes it the chain's leaf and runs it at once. When it finishes, control
 * passes back to its parent, or the chain is marked done if there is none. The wait functions only
 * describe a wait; it is stored in the chain when awaited, and control then returns to whoever
 * resumed the routine.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace pz {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) const noexcept {
    promise_type& p = h.promise();
    // The done check matters after an exception: unhandled_exception has already ended the chain
    // by now, so the parent must not be resumed.
    if (p.chain && p.parent && !p.chain->done) {
        p.chain->leaf = p.parent;
        // Returning the handle resumes the parent without nesting another call, so long chains of
        // awaits do not grow the stack.
        return p.parent;
    }
    if (p.chain)
        p.chain->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // No exception crosses the frame loop: the routine (and every routine awaiting it) ends.
    try {
        // Rethrows the exception being handled to find its type; this works because the language
        // calls this function from inside a catch handler.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
    if (chain)
        chain->done = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiter) noexcept {
    promise_type& child = m_Handle.promise();
    // The child joins the chain before it runs, since its own first wait is recorded there.
    child.chain = awaiter.promise().chain;
    child.parent = awaiter;
    if (child.chain)
        child.chain->leaf = m_Handle;
    return m_Handle;
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineChain* chain = h.promise().chain;
    if (!chain)
        return;
    Engine& engine = Engine::Current();
    const TimeState& t = engine.Time();
    wait.frame = t.FrameCount;
    wait.duringEndOfFrame = engine.Routines().InEndOfFrame();
    // Until now the field held a duration; here it becomes a point in time. Two seconds awaited at
    // game time 10 gives 12, counted from the await and not from the WaitForSeconds call.
    if (wait.kind == RoutineWait::Kind::GameSeconds)
        wait.until += t.GameTime;
    if (wait.kind == RoutineWait::Kind::RealSeconds)
        wait.until += t.RealTime;
    // The wait is moved out, so an awaiter serves for one await only.
    chain->wait = std::move(wait);
}
} // namespace detail

static detail::WaitAwaiter MakeWait(RoutineWait::Kind kind, double until = 0, std::function<bool()> c = {}) {
    detail::WaitAwaiter w;
    w.wait.kind = kind;
    w.wait.until = until;
    w.wait.condition = std::move(c);
    return w;
}

detail::WaitAwaiter WaitForFrame() {
    return MakeWait(RoutineWait::Kind::NextFrame);
}
detail::WaitAwaiter WaitForEndOfFrame() {
    return MakeWait(RoutineWait::Kind::EndOfFrame);
}
detail::WaitAwaiter WaitForSeconds(float s) {
    return MakeWait(RoutineWait::Kind::GameSeconds, s);
}
detail::WaitAwaiter WaitForSecondsRealtime(float s) {
    return MakeWait(RoutineWait::Kind::RealSeconds, s);
}
detail::WaitAwaiter WaitUntil(std::function<bool()> c) {
    return MakeWait(RoutineWait::Kind::Condition, 0, std::move(c));
}
detail::WaitAwaiter WaitWhile(std::function<bool()> c) {
    // Negating the condition lets one wait kind serve both functions.
    return MakeWait(RoutineWait::Kind::Condition, 0, [c = std::move(c)] { return !c(); });
}

} // namespace pz
