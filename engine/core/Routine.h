#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace pz {

// What a suspended routine waits for before its next step.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Condition };
    Kind kind = Kind::None;
    double until = 0;
    std::function<bool()> condition; // resume when it returns true
    uint64_t frame = 0;              // frame in which the routine suspended
    bool duringEndOfFrame = false;
};

// State shared by a launched routine and the routines it awaits: the innermost one runs.
struct RoutineChain {
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    bool done = false;
};

// A frame-spanning procedure written as a C++20 coroutine. Take parameters by value: a reference
// to a temporary dangles after the first wait. Launch it with Component::StartRoutine or the
// game's routine starter; `co_await` another Routine to run it to completion inside this one.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineChain* chain = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_Handle)
                m_Handle.destroy();
            m_Handle = std::exchange(o.m_Handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_Handle)
            m_Handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(m_Handle); }
    Handle Release() { return std::exchange(m_Handle, nullptr); }

    // Awaiting a routine runs its first step at once and resumes the awaiter when it ends.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiter) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : m_Handle(h) {}
    Handle m_Handle;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace detail

// Awaitables for `co_await` inside a Routine.
detail::WaitAwaiter WaitForFrame();                // the next frame
detail::WaitAwaiter WaitForEndOfFrame();           // the end of this frame
detail::WaitAwaiter WaitForSeconds(float seconds); // scaled game time; resumes no earlier than next frame
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);

} // namespace pz
