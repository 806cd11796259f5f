#include "game/runtime/MainThreadRunner.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pz {

std::recursive_mutex MainThreadRunner::s_Lock;
std::deque<MainThreadRunner::Action> MainThreadRunner::m_Actions;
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
    s_Instance = this;
    KeepAcrossSceneLoads(&GetGameObject());
    std::lock_guard lock(s_Lock);
    MainThread = std::this_thread::get_id();
    s_HasMainThread = true;
}

void MainThreadRunner::OnDestroy() {
    if (s_Instance == this)
        s_Instance = nullptr;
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
    m_Actions.push_back(std::move(action));
}

void MainThreadRunner::RunSynchronous(Action action) {
    {
        std::lock_guard lock(s_Lock);
        if (!s_HasMainThread) {
            Log::Error("### ERROR: ACCESSING MAINTHREAD BEFORE ITS INITIALIZATION ###");
            return;
        }
    }
    if (IsMainThread()) {
        action();
        return;
    }
    uint32_t count;
    {
        std::lock_guard lock(s_Lock);
        m_Actions.push_back(std::move(action));
        count = s_DrainCount;
    }
    for (;;) {
        {
            std::lock_guard lock(s_Lock);
            if (s_DrainCount != count)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void MainThreadRunner::Drain() {
    std::unique_lock lock(s_Lock);
    while (!m_Actions.empty()) {
        Action action = std::move(m_Actions.front());
        m_Actions.pop_front();
        action(); // a throw leaves the rest queued and unlocks on the way out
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
    m_Actions.clear();
    s_Instance = nullptr;
    s_HasMainThread = false;
    MainThread = {};
}

} // namespace pz
