#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"

namespace pz::Quorvane {

// Brings the native library's callbacks, which arrive on the library's threads, onto the game
// thread: RunInUpdate queues from any thread, and every frame the executer takes the whole
// queue under its lock and runs it in order. Lives on a hidden object that survives scene loads.
class MainThreadExecuter final : public Component {
public:
    static constexpr const char* ObjectName = "__QuorvaneMainThreadExecuter";

    // Makes the executer if there is none. Main thread.
    static void Initialize();
    // The executer; null, with an error saying it must be initialised on the main thread first.
    static MainThreadExecuter* instance();
    static bool Exists();
    // Queues an action for the next frame. Any thread.
    void RunInUpdate(std::function<void()> action);
    // Run before each frame's queue is taken (the desktop library waits there until the answers
    // to earlier requests are queued, so a frame always sees them).
    static void SetBeforeDrain(std::function<void()> hook);
    // Actions waiting for the next frame. Any thread.
    size_t Pending();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::mutex m_Lock;
    std::vector<std::function<void()>> updateActions;
};

} // namespace pz::Quorvane
