#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace pz {

class PhysicsWorld;
struct BodyRecord;

// A simulated body. Its colliders are the enabled colliders on its object and below it, up to the
// next Rigidbody down the tree. A dynamic body writes its placement to the transform after every
// physics step; a kinematic body follows its transform (a teleport) or MovePosition/MoveRotation
// (a move that carries touching bodies along) and is not moved by forces. Pausing by turning
// kinematic and back reports nothing: trigger overlaps and contacts are kept meanwhile, so no
// trigger exit or enter and no second collision enter follow.
class Rigidbody final : public Component {
public:
    enum class ForceMode {
        Force,         // continuous, mass-dependent: velocity += force / mass * step
        Acceleration,  // continuous: velocity += force * step
        Impulse,       // at once, mass-dependent: velocity += force / mass
        VelocityChange // at once: velocity += force
    };

    ~Rigidbody() override;

    float Mass() const { return m_Mass; }
    // A mass that is not finite and positive is refused with a warning.
    void SetMass(float mass);
    bool IsKinematic() const { return m_Kinematic; }
    // Turning kinematic stops the body; turning dynamic again starts it at rest.
    void SetKinematic(bool kinematic);

    // Setting velocities is ignored while kinematic: a kinematic body moves only as told.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second about the world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleports the body and its transform now.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    // Kinematic bodies travel there during the next step; dynamic bodies are placed there then.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Forces act at the centre of mass; kinematic bodies ignore them. Any force wakes the body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // Torque about the world axes through the centre of mass.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    Vector3 WorldCenterOfMass() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // The Bullet body, built first if still pending; null without a world.
    btRigidBody* LiveBody() const;

    float m_Mass = 1;
    bool m_Kinematic = false;
    PhysicsWorld* m_World = nullptr;
    BodyRecord* m_Record = nullptr;
};

} // namespace pz
