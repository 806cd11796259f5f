#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Component.h"

namespace pz {

// Runs actions on the main thread for code on other threads. The queue and DrainCount are only
// touched under one lock; actions run while it is held, so an action must not wait for a thread
// that is itself trying to enqueue.
class MainThreadRunner final : public Component {
public:
    using Action = std::function<void()>;

    // True on the thread that created the runner.
    static bool IsMainThread();
    // On the main thread: runs now. Elsewhere: queues and returns at once.
    static void Run(Action action);
    // On the main thread: runs now. Elsewhere: queues, then blocks until the main thread ran
    // it, or until the runner ends, which releases every waiter with its action dropped unrun.
    // Before the runner exists or after it ended: logs an error and skips the action. True when
    // the action ran to its end (a throwing action did not).
    static bool RunSynchronous(Action action);

    static uint32_t DrainCount();
    static size_t QueuedCount();
    // Forgets the main thread and drops queued actions (tests start each case fresh).
    static void ResetForTests();

protected:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A synchronous request's outcome, shared by the waiting thread and the queue.
    struct Waiter {
        bool Released = false;
        bool Ran = false;
    };
    struct Entry {
        Action Run;
        std::shared_ptr<Waiter> Waiting; // null for Run()
    };

    static inline MainThreadRunner* s_Instance = nullptr;
    static void Drain();
    // Under s_Lock: drops every synchronous entry unrun and wakes its waiter.
    static void ReleaseWaiters();
    static void Release(Waiter& waiter, bool ran);

    static std::recursive_mutex s_Lock; // re-entrant: actions run under it and may call Run
    static std::condition_variable_any s_Released;
    static std::deque<Entry> m_Actions;
    static std::thread::id MainThread;
    static bool s_HasMainThread;
    static uint32_t s_DrainCount;
};

} // namespace pz
