/*
 * Registers a joint with the current world while it is enabled and rebuilds its constraint when
 * the connected body changes.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace pz {

Joint::~Joint() {
    if (m_World && m_Record)
        m_World->m_Impl->RemoveJoint(*this);
}

void Joint::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        PhysicsWorld::WarnNoWorld("a joint");
        return;
    }
    world->m_Impl->AddJoint(*this);
}

void Joint::OnDisable() {
    if (m_World)
        m_World->m_Impl->RemoveJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    m_ConnectedBody = body;
    if (!m_World || !m_Record)
        return;
    // The old constraint still refers to the former body, so it goes first; clearing hasPose lets
    // the joint connect in the current pose.
    m_World->m_Impl->DestroyConstraint(*m_Record);
    m_Record->hasPose = false;
    m_World->m_Impl->MarkJointDirty(*m_Record);
}

} // namespace pz
