#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace pz {

class PhysicsWorld;
class Rigidbody;
struct JointRecord;

// Base of the joints. A joint binds the Rigidbody on its own object to ConnectedBody (or to a
// fixed point in the world when that is empty), in the pose the two have when the joint connects.
// The joined bodies do not collide with each other.
class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return m_ConnectedBody.Get(); }
    // Reconnects in the current relative pose.
    void SetConnectedBody(Rigidbody* body);

protected:
    Joint() = default;
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    // A new constraint holding frameInA of a to frameInB of b (b may be the world's fixed body).
    virtual btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                                const btTransform& frameInB) const = 0;

    Ref<Rigidbody> m_ConnectedBody;
    PhysicsWorld* m_World = nullptr;
    JointRecord* m_Record = nullptr;
};

} // namespace pz
