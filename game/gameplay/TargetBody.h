#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {

class PhysicsCollider;
class Rigidbody;

// The cat's paw probe: a kinematic body carrying the paw's box collider and its PhysicsCollider.
// The cat moves it by direct position changes, never by physics moves, so it only ever stands
// where the sweep allowed. Main thread.
class TargetBody final : public Component {
public:
    // Sweeps the probe from where it is towards wanted (pushing the first prop in the way with
    // force), places the body where it got and returns that point. Physics step.
    Vector3 Reach(const Vector3& wanted, float force);
    // Places the body at position at once.
    void Place(const Vector3& position);

    Rigidbody* Body() const { return m_Body.Get(); }
    PhysicsCollider* Probe() const { return m_Probe.Get(); }

protected:
    void OnCreate() override; // takes the body and the probe on its object; the body is kinematic

private:
    Ref<Rigidbody> m_Body;
    Ref<PhysicsCollider> m_Probe;
    bool m_Warned = false;
};

} // namespace pz
