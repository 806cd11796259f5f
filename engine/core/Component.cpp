#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

namespace pz {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return m_GameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    if (!m_Created || m_Destroying || !m_GameObject->ActiveInHierarchy())
        return;
    if (enabled && !m_EnableCalled) {
        m_EnableCalled = true;
        OnEnable();
        if (!m_Started)
            Engine::Current().QueueStart(this);
    } else if (!enabled && m_EnableCalled) {
        m_EnableCalled = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && !m_Destroying && m_GameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAll(this);
}

} // namespace pz
