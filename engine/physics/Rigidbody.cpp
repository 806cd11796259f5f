/*
 * Passes calls on a rigidbody component to the Bullet body that the physics world keeps for it.
 * Enabling joins the current world. Velocity, force and sleep calls then reach the Bullet body
 * through LiveBody, which builds a pending one first, so even a getter can trigger a build.
 * SetPosition and SetRotation act at once on transform and body, while MovePosition and
 * MoveRotation only leave a target in the shared record for the next step.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/physics/internal/ShapeUtil.h"

namespace pz {
namespace {

bool Finite(const Rigidbody& rb, const Vector3& v, const char* what) {
    if (ShapeUtil::IsFinite(v))
        return true;
    Log::Warning(std::string("Rigidbody on '") + rb.GetGameObject().Name() + "': " + what +
                 " is not a number");
    return false;
}

// Length need not be 1, since callers normalize, but a zero quaternion is refused because
// normalizing it would divide by zero.
bool Finite(const Rigidbody& rb, const Quaternion& q, const char* what) {
    if (std::isfinite(q.w) && ShapeUtil::IsFinite(Vector3(q.x, q.y, q.z)) && glm::dot(q, q) > 0)
        return true;
    Log::Warning(std::string("Rigidbody on '") + rb.GetGameObject().Name() + "': " + what +
                 " is not a rotation");
    return false;
}

} // namespace

// World records point back at their rigidbody, so one still registered has to leave before this
// object goes.
Rigidbody::~Rigidbody() {
    if (m_World && m_Record)
        m_World->m_Impl->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        PhysicsWorld::WarnNoWorld("a rigidbody");
        return;
    }
    world->m_Impl->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (m_World)
        m_World->m_Impl->RemoveBody(*this);
}

// Null means no world or no record, and callers must check for it. A missing body or a changed
// shape makes the world flush its pending work first, so the result matches the current colliders.
btRigidBody* Rigidbody::LiveBody() const {
    if (!m_World || !m_Record)
        return nullptr;
    if (!m_Record->body || m_Record->shapeDirty)
        m_World->m_Impl->Flush();
    return m_Record->body.get();
}

void Rigidbody::SetMass(float mass) {
    // The negated comparison also catches NaN, for which mass > 0 is false; isfinite then catches
    // infinity.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody on '" + GetGameObject().Name() + "': mass must be positive, got " +
                     std::to_string(mass));
        return;
    }
    // Stored before LiveBody, so a build triggered there already finds the new mass.
    m_Mass = mass;
    if (LiveBody())
        m_World->m_Impl->RebuildBody(*m_Record);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == m_Kinematic)
        return;
    // The flag changes even without a body; the rest needs one that is in the world.
    m_Kinematic = kinematic;
    if (!LiveBody())
        return;
    PhysicsWorld::Impl& impl = *m_World->m_Impl;
    // Re-adding refreshes the broadphase groups; trigger overlaps are rebuilt in the next step.
    impl.RemoveFromWorld(*m_Record);
    impl.ApplyKinematic(*m_Record);
    impl.AddToWorld(*m_Record);
    // Drops acceleration torque queued by AddTorque, so it does not act after the switch.
    m_Record->angularAcceleration = Vector3(0);
}

Vector3 Rigidbody::Velocity() const {
    const btRigidBody* b = LiveBody();
    return b ? bt::ToVec(b->getLinearVelocity()) : Vector3(0);
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    btRigidBody* b = LiveBody();
    // The finite check comes last, so a bad value is logged only when it would have been used.
    if (!b || m_Kinematic || !Finite(*this, velocity, "velocity"))
        return;
    b->setLinearVelocity(bt::ToBt(velocity));
    // Setting a velocity does not wake a Bullet body by itself; left asleep, it would hold the
    // velocity without moving.
    b->activate(true);
    m_World->m_Impl->MarkBusy(*m_Record);
}

Vector3 Rigidbody::AngularVelocity() const {
    const btRigidBody* b = LiveBody();
    return b ? bt::ToVec(b->getAngularVelocity()) : Vector3(0);
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    btRigidBody* b = LiveBody();
    if (!b || m_Kinematic || !Finite(*this, velocity, "angular velocity"))
        return;
    b->setAngularVelocity(bt::ToBt(velocity));
    b->activate(true);
    m_World->m_Impl->MarkBusy(*m_Record);
}

Vector3 Rigidbody::Position() const {
    return GetTransform().Position();
}
Quaternion Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody::SetPosition(const Vector3& position) {
    if (!Finite(*this, position, "position"))
        return;
    // The transform moves even without a body, and before TeleportBody, which is handed only the
    // record.
    GetTransform().SetPosition(position);
    if (!LiveBody())
        return;
    // A target left by an earlier MovePosition would otherwise undo this teleport in the next
    // step. A pending rotation target stays.
    m_Record->hasMovePosition = false;
    m_World->m_Impl->TeleportBody(*m_Record);
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    if (!Finite(*this, rotation, "rotation"))
        return;
    GetTransform().SetRotation(glm::normalize(rotation));
    if (!LiveBody())
        return;
    m_Record->hasMoveRotation = false;
    m_World->m_Impl->TeleportBody(*m_Record);
}

// Needs only the record, so it does not force a pending body to be built. The last call before a
// step wins.
void Rigidbody::MovePosition(const Vector3& position) {
    if (!m_Record || !Finite(*this, position, "position"))
        return;
    m_Record->movePosition = position;
    m_Record->hasMovePosition = true;
    m_World->m_Impl->MarkBusy(*m_Record);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!m_Record || !Finite(*this, rotation, "rotation"))
        return;
    m_Record->moveRotation = glm::normalize(rotation);
    m_Record->hasMoveRotation = true;
    m_World->m_Impl->MarkBusy(*m_Record);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* b = LiveBody();
    if (!b || m_Kinematic || !Finite(*this, force, "force"))
        return;
    const btVector3 f = bt::ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Multiplying by mass cancels Bullet's division: with mass 4, an acceleration of 3 becomes
        // force 12, and 12 / 4 gives 3 again.
        b->applyCentralForce(f * m_Mass);
        break;
    case ForceMode::Impulse:
        b->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        b->setLinearVelocity(b->getLinearVelocity() + f);
        break;
    }
    b->activate(true);
    m_World->m_Impl->MarkBusy(*m_Record);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    btRigidBody* b = LiveBody();
    if (!b || m_Kinematic || !Finite(*this, force, "force") || !Finite(*this, position, "position"))
        return;
    const btVector3 f = bt::ToBt(force);
    // Bullet wants the point relative to the centre of mass, in world axes. With the centre at the
    // origin, force (0, 10, 0) at (1, 0, 0) gives torque (0, 0, 10).
    const btVector3 arm = bt::ToBt(position - WorldCenterOfMass());
    switch (mode) {
    case ForceMode::Force:
        b->applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        b->applyForce(f * m_Mass, arm);
        break;
    case ForceMode::Impulse:
        b->applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        // Scaled by mass so the linear change equals the input: mass 2 and change 3 give impulse
        // 6, and 6 / 2 is 3.
        b->applyImpulse(f * m_Mass, arm);
        break;
    }
    b->activate(true);
    m_World->m_Impl->MarkBusy(*m_Record);
}

// Force and Impulse go through the body's inertia, while VelocityChange adds to the spin directly.
// Acceleration calls add up in the record until the step.
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* b = LiveBody();
    if (!b || m_Kinematic || !Finite(*this, torque, "torque"))
        return;
    const btVector3 t = bt::ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        b->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Applied at the start of the next step, scaled by its length.
        m_Record->angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        b->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        b->setAngularVelocity(b->getAngularVelocity() + t);
        break;
    }
    b->activate(true);
    m_World->m_Impl->MarkBusy(*m_Record);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    const Transform& t = GetTransform();
    if (!LiveBody())
        return t.Position();
    // Applies position and rotation, not scale, to the principal frame's origin. For an offset (0,
    // 1, 0), an object at (5, 0, 0) turned 90 degrees about z has its centre at (4, 0, 0).
    return bt::ToVec((bt::ToBt(t.Position(), t.Rotation()) * m_Record->principal).getOrigin());
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = LiveBody();
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* b = LiveBody();
    if (!b || m_Kinematic)
        return;
    // Velocities are cleared first, so a later wake starts from rest instead of resuming the old
    // motion.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
    m_World->m_Impl->MarkBusy(*m_Record);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = LiveBody(); b && !m_Kinematic) {
        // Also restarts Bullet's idle timer, so the body does not fall asleep again at once.
        b->activate(true);
        m_World->m_Impl->MarkBusy(*m_Record);
    }
}

} // namespace pz
