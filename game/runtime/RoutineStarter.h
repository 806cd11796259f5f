#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace pz {

// Runs routines for code with no component of its own (the flow, static classes); it lives on a
// persistent object, so its routines survive scene changes.
class RoutineStarter final : public Component {
public:
    static RoutineStarter* Instance() { return s_Instance; }

    // Starts on the starter; the first step runs now. No starter: nothing starts, empty handle.
    static RoutineHandle Launch(Routine routine);
    // Starts on the given component instead (empty handle when owner is null or inactive).
    static RoutineHandle Launch(Routine routine, Component* owner);
    static void Stop(RoutineHandle handle);
    static void StopAll();
    static void StopAll(Component* owner);
    // StopAll(), then the starter is no longer Instance.
    void Destroy();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static RoutineStarter* s_Instance;
};

} // namespace pz
