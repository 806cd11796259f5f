#include "game/runtime/MainThreadRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pz {

std::recursive_mutex MainThreadRunner::s_Lock;
std::condition_variable_any MainThreadRunner::s_Released;
std::deque<MainThreadRunner::Entry> MainThreadRunner::m_Actions;
std::thread::id MainThreadRunner::MainThread;
bool MainThreadRunner::s_HasMainThread = false;
uint32_t MainThreadRunner::s_DrainCount = 0;

void MainThreadRunner::OnCreate() {
    if (s_Instance && s_Instance != this) {
        Log::Error("MainThreadRunner instance already exists. The one from the scene " +
                   GetGameObject().GetScene().Name() + " shouldn't exist.");
        pz::Destroy(this);
        return;
    }
    KeepAcrossSceneLoads(&GetGameObject());
    std::lock_guard lock(s_Lock);
    s_Instance = this;
    MainThread = std::this_thread::get_id();
    s_HasMainThread = true;
}

void MainThreadRunner::OnDestroy() {
    if (s_Instance != this)
        return;
    // Nothing will drain the queue any more: a worker waiting on it would wait for ever.
    std::lock_guard lock(s_Lock);
    s_Instance = nullptr;
    ReleaseWaiters();
}

void MainThreadRunner::Update() {
    // A failing action ends this drain; the rest run next frame. The error stops here: nothing
    // crosses the frame loop.
    try {
        Drain();
    } catch (const std::exception& e) {
        Log::Error(std::string("MainThreadRunner: an action failed: ") + e.what());
    } catch (...) {
        Log::Error("MainThreadRunner: an action failed");
    }
}

bool MainThreadRunner::IsMainThread() {
    std::lock_guard lock(s_Lock);
    return s_HasMainThread && std::this_thread::get_id() == MainThread;
}

void MainThreadRunner::Run(Action action) {
    if (IsMainThread()) {
        action();
        return;
    }
    std::lock_guard lock(s_Lock);
    m_Actions.push_back({std::move(action), nullptr});
}

bool MainThreadRunner::RunSynchronous(Action action) {
    std::unique_lock lock(s_Lock);
    if (!s_HasMainThread) {
        lock.unlock();
        Log::Error("### ERROR: ACCESSING MAINTHREAD BEFORE ITS INITIALIZATION ###");
        return false;
    }
    if (std::this_thread::get_id() == MainThread) {
        lock.unlock();
        action();
        return true;
    }
    if (!s_Instance) {
        lock.unlock();
        Log::Error("MainThreadRunner: the runner has ended; a synchronous action was skipped.");
        return false;
    }
    auto waiter = std::make_shared<Waiter>();
    m_Actions.push_back({std::move(action), waiter});
    s_Released.wait(lock, [&] { return waiter->Released; });
    return waiter->Ran;
}

void MainThreadRunner::Release(Waiter& waiter, bool ran) {
    waiter.Released = true;
    waiter.Ran = ran;
    s_Released.notify_all();
}

void MainThreadRunner::ReleaseWaiters() {
    // Dropped, not kept for a later runner: the waiter returns now, and its action may refer
    // to that waiter's stack.
    std::erase_if(m_Actions, [](Entry& entry) {
        if (!entry.Waiting)
            return false;
        Release(*entry.Waiting, false);
        return true;
    });
}

void MainThreadRunner::Drain() {
    std::unique_lock lock(s_Lock);
    while (!m_Actions.empty()) {
        Entry entry = std::move(m_Actions.front());
        m_Actions.pop_front();
        // A throw leaves the rest queued, unlocks on the way out and releases this waiter unrun.
        struct ReleaseOnExit {
            Waiter* waiting;
            bool ran = false;
            ~ReleaseOnExit() {
                if (waiting)
                    Release(*waiting, ran);
            }
        } release{entry.Waiting.get()};
        entry.Run();
        release.ran = true;
    }
    ++s_DrainCount;
}

uint32_t MainThreadRunner::DrainCount() {
    std::lock_guard lock(s_Lock);
    return s_DrainCount;
}

size_t MainThreadRunner::QueuedCount() {
    std::lock_guard lock(s_Lock);
    return m_Actions.size();
}

void MainThreadRunner::ResetForTests() {
    std::lock_guard lock(s_Lock);
    ReleaseWaiters();
    m_Actions.clear();
    s_Instance = nullptr;
    s_HasMainThread = false;
    MainThread = {};
}

} // namespace pz
