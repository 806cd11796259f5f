/*
 * Moves a kinematic probe in two steps: the PhysicsCollider on the same object decides how far it
 * gets, then Place writes that point to the body, or to the transform when there is no body.
 */
#include "game/gameplay/TargetBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/PhysicsCollider.h"

namespace pz {

void TargetBody::OnCreate() {
    m_Body = GetComponent<Rigidbody>();
    m_Probe = GetComponent<PhysicsCollider>();
    // Forces must never move the probe: it stands only where the sweep let it.
    if (Rigidbody* body = m_Body.Get())
        body->SetKinematic(true);
}

Vector3 TargetBody::Reach(const Vector3& wanted, float force) {
    PhysicsCollider* probe = m_Probe.Get();
    if (!probe) {
        // Reach can run every physics step, so the error is logged once.
        if (!m_Warned)
            Log::Error("TargetBody on '" + GetGameObject().Name() +
                       "' has no PhysicsCollider; the paw cannot push");
        m_Warned = true;
    }
    // Without a probe the wanted point is taken unswept.
    const Vector3 reached = probe ? probe->MoveTo(wanted, force) : wanted;
    Place(reached);
    return reached;
}

void TargetBody::Place(const Vector3& position) {
    if (Rigidbody* body = m_Body.Get())
        body->SetPosition(position);
    else
        GetTransform().SetPosition(position);
}

} // namespace pz
