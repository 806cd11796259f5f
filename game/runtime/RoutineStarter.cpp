/*
 * Forwards static calls to the one registered component, or to an owner passed in, which runs the
 * routines. OnCreate sets the shared pointer that calls without an owner go through, so before it
 * they start nothing.
 */
#include "game/runtime/RoutineStarter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pz {

RoutineStarter* RoutineStarter::s_Instance = nullptr;

void RoutineStarter::OnCreate() {
    if (s_Instance && s_Instance != this) {
        Log::Error("RoutineStarter instance already exists. The one from the scene " +
                   GetGameObject().GetScene().Name() + " shouldn't exist.");
        // Needs the pz:: prefix, since the member Destroy() hides the namespace function.
        pz::Destroy(this);
        return;
    }
    KeepAcrossSceneLoads(&GetGameObject());
    s_Instance = this;
}

void RoutineStarter::OnDestroy() {
    // A duplicate turned away in OnCreate must not clear the registered starter's pointer.
    if (s_Instance == this)
        s_Instance = nullptr;
}

RoutineHandle RoutineStarter::Launch(Routine routine) {
    if (!s_Instance) {
        Log::Warning("RoutineStarter: no starter exists; the routine was not started.");
        return {};
    }
    return s_Instance->StartRoutine(std::move(routine));
}

RoutineHandle RoutineStarter::Launch(Routine routine, Component* owner) {
    if (!owner)
        return {};
    return owner->StartRoutine(std::move(routine));
}

void RoutineStarter::Stop(RoutineHandle handle) {
    if (s_Instance)
        s_Instance->StopRoutine(handle);
}

void RoutineStarter::StopAll() {
    if (s_Instance)
        s_Instance->StopAllRoutines();
}

void RoutineStarter::StopAll(Component* owner) {
    if (owner)
        owner->StopAllRoutines();
}

void RoutineStarter::Destroy() {
    // Must come before the pointer is cleared: StopAll() reaches the routines through s_Instance.
    StopAll();
    if (s_Instance == this)
        s_Instance = nullptr;
}

} // namespace pz
