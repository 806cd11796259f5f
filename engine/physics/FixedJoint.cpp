/*
 * Supplies the constraint for a rigid joint: Bullet's fixed constraint, which locks both
 * translation and rotation between the frames.
 */
#include "engine/physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

namespace pz {

btTypedConstraint* FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                                const btTransform& frameInB) const {
    return new btFixedConstraint(a, b, frameInA, frameInB);
}

} // namespace pz
