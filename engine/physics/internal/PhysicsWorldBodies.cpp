// The rigid-body and joint side of PhysicsWorld::Impl.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace pz {
namespace {

// Sleep only when nearly still, so slow rocking and sliding props are not frozen mid-motion.
constexpr btScalar kLinearSleepThreshold = 0.1f;
constexpr btScalar kAngularSleepThreshold = 0.1f;
// Bullet scales spin by (1 - damping)^dt, so 0.05 leaves 95% of it after one second, whatever the
// step length.
constexpr btScalar kAngularDamping = 0.05f;
// Rolling resistance for round bodies: without it a ball rolls across the floor for ever, and a
// level waiting for its props to settle never ends. Flat-based shapes keep none, as it would
// twist them when they slide.
constexpr btScalar kRollingFriction = 0.01f;

// Scale is left out, as Bullet poses are rigid; it reaches the shapes through absScale instead.
btTransform ObjectTransform(const Transform& t) {
    return bt::ToBt(t.Position(), t.Rotation());
}

} // namespace

void ConfigureBody(btRigidBody::btRigidBodyConstructionInfo& info) {
    info.m_linearDamping = 0;
    info.m_angularDamping = kAngularDamping;
    info.m_linearSleepingThreshold = kLinearSleepThreshold;
    info.m_angularSleepingThreshold = kAngularSleepThreshold;
}

// The test is on the outermost shape, so a compound gets 0 even when its children are spheres.
btScalar RollingFrictionOf(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE ? kRollingFriction : 0;
}

// A body's Bullet pose is object pose * principal, and this undoes the product. With principal
// shifted by (0, 1, 0) and no rotation, a body at (0, 5, 0) gives an object at (0, 4, 0).
btTransform PhysicsWorld::Impl::ObjectPose(const BodyRecord& b) const {
    if (b.centredOnObject)
        return b.body->getWorldTransform();
    return b.body->getWorldTransform() * b.principal.inverse();
}

// Collects the members' shapes in the object's frame, finds the centre of mass and inertia, then
// swaps the result into the same btRigidBody and puts it back in the world. Velocities of a
// dynamic body survive, since an existing Bullet body is reused.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    const Transform& bodyTransform = rb.GetTransform();
    const btTransform objectPose = ObjectTransform(bodyTransform);
    const btTransform toLocal = objectPose.inverse();
    RemoveFromWorld(b);
    MarkStructural();
    MarkBusy(b);
    // Joint frames are kept relative to the centre of mass, which may move.
    for (JointRecord* j : std::vector<JointRecord*>(b.joints)) {
        // Erases the joint from b.joints, hence the copy the loop walks. The record keeps its
        // pose, so the rebuilt constraint holds the same relative placement.
        DestroyConstraint(*j);
        MarkJointDirty(*j);
    }

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<ColliderRecord*> owners;
    std::vector<btTransform> locals;
    std::vector<btScalar> volumes;
    b.childColliders = false;
    for (ColliderRecord* m : b.members) {
        Collider& c = *m->collider;
        const Transform& t = c.GetTransform();
        b.childColliders = b.childColliders || &t != &bodyTransform;
        m->absScale = glm::abs(t.LossyScale());
        // Stamped only up to the body: moving the body leaves this unchanged, while moving the
        // collider relative to it does not.
        m->signature = PlacementStamp(t, &bodyTransform);
        m->layer = c.GetGameObject().Layer();
        btCollisionShape* shape = c.CreateShape(m->absScale);
        // Stays -1 for a collider without a shape, and later ones close the gap: a box, a
        // shapeless collider and a sphere get 0, -1 and 1.
        m->childIndex = -1;
        if (!shape) {
            if (!m->noShape)
                Log::Warning("Physics: collider on '" + c.GetGameObject().Name() +
                             "' has no shape and is left out of the physics world");
            m->noShape = true;
            continue;
        }
        m->noShape = false;
        m->childIndex = static_cast<int>(owners.size());
        shapes.emplace_back(shape);
        owners.push_back(m);
        locals.push_back(toLocal * ColliderPose(*m));
        volumes.push_back(std::max(0.0f, c.Volume(m->absScale)));
    }

    const btScalar mass = rb.Mass();
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    if (shapes.empty()) {
        // A body without colliders still falls; give it the inertia of a small ball.
        if (!b.emptyShape)
            b.emptyShape = std::make_unique<btEmptyShape>();
        shape = b.emptyShape.get();
        // A solid ball has 2/5 * m * r^2, so 0.1 * m matches a radius of 0.5.
        inertia = btVector3(1, 1, 1) * (mass * btScalar(0.1));
    } else if (shapes.size() == 1) {
        shape = shapes[0].get();
        // A lone shape needs no compound: the body's own frame is put at the shape's, and
        // principal carries the offset to the object.
        principal = locals[0];
        shape->calculateLocalInertia(mass, inertia);
    } else {
        // Mass is spread by volume; the body turns about the common centre of mass.
        btScalar total = 0;
        for (btScalar v : volumes)
            total += v;
        // With mass 10 and volumes 1 and 3 the shares are 2.5 and 7.5. If no collider has volume,
        // equal shares avoid a division by zero.
        std::vector<btScalar> masses;
        for (btScalar v : volumes)
            masses.push_back(total > 0 ? mass * v / total : mass / volumes.size());
        // A throwaway compound in the object's frame, used just to find the principal axes; Bullet
        // keeps inertia as three moments, so the body's axes must line up with these.
        btCompoundShape placed(false, static_cast<int>(shapes.size()));
        for (size_t i = 0; i < shapes.size(); ++i)
            placed.addChildShape(locals[i], shapes[i].get());
        placed.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
        // Moving each child by the inverse cancels the principal in the body's pose, so shapes
        // stay where their colliders are. Child order follows shapes, which lets ColliderAt use
        // the child index on shapeOwners.
        const btTransform fromPrincipal = principal.inverse();
        for (size_t i = 0; i < shapes.size(); ++i)
            compound->addChildShape(fromPrincipal * locals[i], shapes[i].get());
        shape = compound.get();
    }
    // Flat shapes may have no inertia about some axis; keep the body able to turn.
    for (int axis = 0; axis < 3; ++axis)
        inertia[axis] = std::max(inertia[axis], mass * btScalar(1e-6));

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        ConfigureBody(info);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(static_cast<int>(RecordKind::Body));
    } else {
        b.body->setCollisionShape(shape);
    }
    // The previous shapes go only now that the body no longer points at them.
    b.shapes = std::move(shapes);
    b.shapeOwners = std::move(owners);
    b.compound = std::move(compound);
    b.principal = principal;
    b.centredOnObject = principal.getOrigin().isZero() && principal.getBasis() == btMatrix3x3::getIdentity();
    b.inertia = inertia;
    b.body->setUserIndex2(b.compound ? 1 : 0);
    // The serial is stored only when a single shape identifies the collider; serials start at 1,
    // so 0 can mean none.
    b.body->setUserIndex3(!b.compound && !b.shapeOwners.empty() ? static_cast<int>(b.shapeOwners[0]->serial)
                                                                : 0);

    const PhysicsMaterial first =
        b.shapeOwners.empty() ? PhysicsMaterial{} : b.shapeOwners[0]->collider->Material();
    b.mixedMaterials = std::any_of(b.shapeOwners.begin(), b.shapeOwners.end(),
                                   [&](ColliderRecord* m) { return !(m->collider->Material() == first); });
    b.body->setFriction(first.Friction);
    b.body->setRestitution(first.Bounciness);
    b.body->setRollingFriction(RollingFrictionOf(*shape));
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.mixedMaterials)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    b.body->setCollisionFlags(flags);

    const btTransform com = objectPose * principal;
    b.body->setWorldTransform(com);
    b.body->setInterpolationWorldTransform(com);
    b.signature = PlacementStamp(bodyTransform);
    b.layer = rb.GetGameObject().Layer();
    b.shapeDirty = false;
    // Must precede AddToWorld, which picks the broadphase group from the b.kinematic set here.
    ApplyKinematic(b);
    AddToWorld(b);
}

void PhysicsWorld::Impl::ApplyKinematic(BodyRecord& b) {
    MarkBusy(b);
    btRigidBody& body = *b.body;
    const int flags = body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
    if (b.rb->IsKinematic()) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Bullet marks zero-mass bodies static; a kinematic body must not be, or it never moves.
        body.setCollisionFlags((flags & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(b.rb->Mass(), b.inertia);
        // setMassProps only changes the local moments; this turns them into the world-space tensor
        // for the current orientation.
        body.updateInertiaTensor();
        // Bullet stores gravity as a force computed from the mass, so this has to follow
        // setMassProps.
        body.setGravity(world->getGravity());
        // Plain setActivationState is ignored while DISABLE_DEACTIVATION is set, which AddToWorld
        // gives kinematic bodies; without forcing, the body could not fall asleep again.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    b.kinematic = b.rb->IsKinematic();
}

void PhysicsWorld::Impl::AddToWorld(BodyRecord& b) {
    if (b.inWorld || !b.body)
        return;
    MarkStructural();
    MarkBusy(b);
    if (b.kinematic) {
        world->addRigidBody(b.body.get(), Group::Kinematic,
                            Group::Dynamic | Group::Trigger | Group::BodyTrigger);
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        world->addRigidBody(b.body.get(), Group::Dynamic, -1);
    }
    b.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyRecord& b) {
    if (!b.inWorld)
        return;
    world->removeRigidBody(b.body.get());
    b.inWorld = false;
    MarkStructural();
}

void PhysicsWorld::Impl::TeleportBody(BodyRecord& b) {
    MarkStructural();
    MarkBusy(b);
    const btTransform com = ObjectTransform(b.rb->GetTransform()) * b.principal;
    b.body->setWorldTransform(com);
    b.body->setInterpolationWorldTransform(com);
    if (!b.kinematic)
        b.body->activate(true);
    // Refreshes the broadphase box now, so queries before the next step find the body at its new
    // place.
    if (b.inWorld)
        world->updateSingleAabb(b.body.get());
    b.signature = PlacementStamp(b.rb->GetTransform());
}

// ---- joints ----

void PhysicsWorld::Impl::DestroyConstraint(JointRecord& j) {
    MarkStructural();
    for (BodyRecord* b : {j.a, j.b})
        if (b)
            MarkBusy(*b);
    if (j.constraint) {
        // The world holds a bare pointer, so the constraint leaves it before being freed.
        world->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    if (j.a)
        std::erase(j.a->joints, &j);
    if (j.b)
        std::erase(j.b->joints, &j);
    j.a = j.b = nullptr;
}

void PhysicsWorld::Impl::BuildConstraint(JointRecord& j) {
    // Cleared before any early return: a joint that cannot be built waits until something marks it
    // dirty, such as AddBody for a body it uses.
    j.dirty = false;
    DestroyConstraint(j);
    Joint& joint = *j.joint;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    if (!own) {
        if (!j.warned)
            Log::Warning("Physics: joint on '" + joint.GetGameObject().Name() + "' has no Rigidbody to hold");
        j.warned = true;
        return;
    }
    // A body that is not registered yet marks the joint again when it is.
    BodyRecord* a = own->m_World == &m_Owner ? own->m_Record : nullptr;
    if (!a || !a->body)
        return;
    BodyRecord* b = nullptr;
    if (Rigidbody* other = joint.ConnectedBody()) {
        b = other->m_World == &m_Owner ? other->m_Record : nullptr;
        if (!b || !b->body)
            return;
        if (b == a) {
            if (!j.warned)
                Log::Warning("Physics: joint on '" + joint.GetGameObject().Name() +
                             "' is connected to its own body");
            j.warned = true;
            return;
        }
    }
    const btTransform objectA = ObjectTransform(own->GetTransform());
    // The pose is captured on the first build that gets this far and reused afterwards, so a
    // rebuild does not adopt whatever drift the bodies have gained since. Without a second body it
    // is the object's world pose.
    if (!j.hasPose) {
        j.pose = b ? objectA.inverse() * ObjectTransform(b->rb->GetTransform()) : objectA;
        j.hasPose = true;
    }
    btTransform frameInA, frameInB;
    // Both frames name one place, seen from each centre of mass. With two bodies it is the
    // connected object's origin; with one it is the joint object's own, and the fixed body sits at
    // the world origin, so j.pose serves unchanged.
    if (b) {
        frameInA = a->principal.inverse() * j.pose;
        frameInB = b->principal.inverse();
    } else {
        frameInA = a->principal.inverse();
        frameInB = j.pose;
    }
    j.constraint.reset(joint.CreateConstraint(*a->body, b ? *b->body : btTypedConstraint::getFixedBody(),
                                              frameInA, frameInB));
    // Passing true turns off collisions between the two linked bodies.
    world->addConstraint(j.constraint.get(), true);
    MarkStructural();
    MarkBusy(*a);
    if (b)
        MarkBusy(*b);
    j.a = a;
    a->joints.push_back(&j);
    if (b) {
        j.b = b;
        b->joints.push_back(&j);
    }
}

} // namespace pz
