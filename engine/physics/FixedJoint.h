#pragma once

#include "engine/physics/Joint.h"

namespace pz {

// Holds two bodies (or a body and the world) rigidly together.
class FixedJoint final : public Joint {
private:
    btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                        const btTransform& frameInB) const override;
};

} // namespace pz
