/*
 * Counts the timer down each frame and destroys the owning object at zero or below.
 */
#include "game/gameplay/PhysicsActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace pz {

void PhysicsActivator::Update() {
    m_SelfDestroyTimer -= Time::DeltaTime();
    if (m_SelfDestroyTimer <= 0.0f)
        Destroy(&GetGameObject());
}

} // namespace pz
