/*
 * Carries work from other threads into the game thread's frame. RunInUpdate appends to a list
 * under a lock; Update swaps the list out under the same lock and runs the actions after releasing
 * it. The single executer is found through an atomic pointer, which Initialize sets and OnDestroy
 * clears.
 */
#include "game/publisher_sdk/MainThreadExecuter.h"

#include <atomic>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pz::Quorvane {
namespace {
std::atomic<MainThreadExecuter*> s_Instance{nullptr};
// Guarded by neither the lock nor an atomic, so it must not be set while Update or OnDestroy runs
// on another thread.
std::function<void()> s_BeforeDrain;
} // namespace

void MainThreadExecuter::Initialize() {
    if (s_Instance.load())
        return;
    GameObject* go = GameObject::Create(ObjectName);
    KeepAcrossSceneLoads(go);
    s_Instance = go->AddComponent<MainThreadExecuter>();
}

MainThreadExecuter* MainThreadExecuter::instance() {
    MainThreadExecuter* executer = s_Instance.load();
    if (!executer)
        Log::Error(
            "QuorvaneSDK > MainThreadExecuter must be initialised on the main thread before it is used.");
    return executer;
}

bool MainThreadExecuter::Exists() {
    return s_Instance.load() != nullptr;
}

void MainThreadExecuter::RunInUpdate(std::function<void()> action) {
    std::lock_guard lock(m_Lock);
    updateActions.push_back(std::move(action));
}

void MainThreadExecuter::SetBeforeDrain(std::function<void()> hook) {
    s_BeforeDrain = std::move(hook);
}

size_t MainThreadExecuter::Pending() {
    std::lock_guard lock(m_Lock);
    return updateActions.size();
}

void MainThreadExecuter::Update() {
    if (s_BeforeDrain)
        s_BeforeDrain();
    // Running the actions outside the lock lets one of them call RunInUpdate without a deadlock;
    // what it queues waits for the next frame.
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(m_Lock);
        actions.swap(updateActions);
    }
    // One failing callback must not cost the others, nor the frame.
    for (auto& action : actions) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("QuorvaneSDK > a native callback failed: ") + e.what());
        }
    }
}

void MainThreadExecuter::OnDestroy() {
    // Nothing may still be on its way to this executer once it is gone.
    if (s_BeforeDrain)
        s_BeforeDrain();
    MainThreadExecuter* self = this;
    // Clears the pointer only if it still names this executer, so a newer one is kept. A local is
    // passed because a failed exchange writes the value it found into it.
    s_Instance.compare_exchange_strong(self, nullptr);
}

} // namespace pz::Quorvane
