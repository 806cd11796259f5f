#pragma once

#include <cstdint>
#include <deque>
#include <functional>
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
    // On the main thread: runs now. Elsewhere: queues, then blocks (polling every millisecond)
    // until the main thread has drained the queue once. Before the runner exists: logs an
    // error and skips the action.
    static void RunSynchronous(Action action);

    static uint32_t DrainCount();
    static size_t QueuedCount();
    // Forgets the main thread and drops queued actions (tests start each case fresh).
    static void ResetForTests();

protected:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline MainThreadRunner* s_Instance = nullptr;
    static void Drain();

    static std::recursive_mutex s_Lock; // re-entrant: actions run under it and may call Run
    static std::deque<Action> m_Actions;
    static std::thread::id MainThread;
    static bool s_HasMainThread;
    static uint32_t s_DrainCount;
};

} // namespace pz
