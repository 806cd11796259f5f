#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

namespace pz::test {

// How long a test waits for another thread (or process) before it fails. Far beyond what any
// case needs on a loaded two-core machine: it only ever ends a case that would otherwise hang.
inline constexpr std::chrono::seconds kWaitLimit{60};

// Calls `poll` (a frame step, a yield) until `done()` holds; false once `limit` has passed.
// Nothing here sleeps: the loop goes on as fast as `poll` lets it.
template <class Done, class Poll>
[[nodiscard]] bool PollUntil(Done&& done, Poll&& poll,
                             std::chrono::steady_clock::duration limit = kWaitLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        poll();
    }
    return true;
}

// Yields until `done()` holds; false once `limit` has passed.
template <class Done>
[[nodiscard]] bool YieldUntil(Done&& done, std::chrono::steady_clock::duration limit = kWaitLimit) {
    return PollUntil(
        std::forward<Done>(done), [] { std::this_thread::yield(); }, limit);
}

// A thread whose end a test waits for with a bound. Join fails the case with its message when
// the thread has not ended within the limit, then runs `release` (which should unblock it:
// end the runner it waits on, stop the server) and waits once more. A thread that still has not
// ended stops the test program with the message: returning would leave it running on the
// case's freed stack. The destructor joins the same way.
class BoundedThread {
public:
    template <class F>
    explicit BoundedThread(F body)
        : m_Thread([this, body = std::move(body)]() mutable {
              body();
              std::lock_guard lock(m_Mutex);
              m_Ended = true;
              m_EndedChanged.notify_all();
          }) {}
    ~BoundedThread() {
        if (m_Thread.joinable())
            Join("a thread of the case did not end");
    }
    BoundedThread(const BoundedThread&) = delete;
    BoundedThread& operator=(const BoundedThread&) = delete;

    // True once the body returned.
    bool Ended() const {
        std::lock_guard lock(m_Mutex);
        return m_Ended;
    }

    // Waits for the body to return; false (after failing the case with `what`) when it did not
    // within `limit`.
    bool Join(const std::string& what, const std::function<void()>& release = {},
              std::chrono::steady_clock::duration limit = kWaitLimit) {
        if (!m_Thread.joinable())
            return true;
        const bool inTime = WaitForEnd(limit);
        if (!inTime) {
            ADD_FAILURE() << what << " (not within " << std::chrono::duration<double>(limit).count() << " s)";
            if (release)
                release();
            if (!WaitForEnd(limit)) {
                std::fprintf(stderr, "%s, even after it was released; the test program stops here\n",
                             what.c_str());
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
        m_Thread.join();
        return inTime;
    }

private:
    bool WaitForEnd(std::chrono::steady_clock::duration limit) {
        std::unique_lock lock(m_Mutex);
        return m_EndedChanged.wait_for(lock, limit, [&] { return m_Ended; });
    }

    mutable std::mutex m_Mutex;
    std::condition_variable m_EndedChanged;
    bool m_Ended = false;
    std::thread m_Thread; // last: it starts once the members above exist
};

} // namespace pz::test
