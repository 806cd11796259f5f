/*
 * Owns the Bullet world and keeps a heap record for each registered collider, body and joint.
 * Adding a component marks its record for work and sets m_Pending; Flush later attaches colliders
 * to bodies, rebuilds bodies, orders them by depth and builds joints last, since they need
 * finished bodies. Bullet objects carry a record pointer with its kind in the user index, and the
 * contact callback, pair filter and post-step walk find their way back through that. Non-trigger
 * colliders under a body become part of its shape, while triggers and bodiless colliders live as
 * objects of their own.
 */
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletConvert.h"

namespace pz {
namespace {

// Contacts average both sides, as designers expect from material values.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet's default multiplies the two: 0.4 and 0.8 would give 0.32 instead of 0.6.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

PhysicsMaterial MaterialAt(const btCollisionObject* o, int index) {
    const ColliderRecord* r = PhysicsWorld::Impl::ColliderAt(o, index);
    return r ? r->collider->Material() : PhysicsMaterial{};
}

// Only bodies whose colliders carry different materials ask for this per-point callback.
bool MixedMaterialContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                          const btCollisionObjectWrapper* w1, int, int index1) {
    // The index is the child of a compound; ColliderAt ignores it for other objects. A child whose
    // collider was detached has no record and counts with the default material.
    const PhysicsMaterial m0 = MaterialAt(w0->getCollisionObject(), index0);
    const PhysicsMaterial m1 = MaterialAt(w1->getCollisionObject(), index1);
    cp.m_combinedFriction = (m0.Friction + m1.Friction) * 0.5f;
    cp.m_combinedRestitution = (m0.Bounciness + m1.Bounciness) * 0.5f;
    return true;
}

// An object with neither kind of record counts as layer 0.
int LayerOf(const btCollisionObject* o) {
    switch (static_cast<RecordKind>(o->getUserIndex())) {
    case RecordKind::Collider:
        return static_cast<const ColliderRecord*>(o->getUserPointer())->layer;
    case RecordKind::Body:
        return static_cast<const BodyRecord*>(o->getUserPointer())->layer;
    case RecordKind::None:
        break;
    }
    return 0;
}

// Decides which broadphase pairs exist: groups, the layer matrix, and no trigger against its own body.
struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld::Impl& impl) : m_Impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const int g0 = p0->m_collisionFilterGroup, g1 = p1->m_collisionFilterGroup;
        // Each side's mask must accept the other's group. Two static colliders fail, as their mask
        // is 1 | 16 and their group 2; a dynamic body, with mask -1, and a static collider pass.
        if (!(g0 & p1->m_collisionFilterMask) || !(g1 & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (m_Impl.m_LayersFiltered && !m_Impl.LayersCollide(LayerOf(o0), LayerOf(o1)))
            return false;
        if (!((g0 | g1) & Group::BodyTrigger))
            return true;
        // BodyOf gives a trigger the body it moves with, so equal results mean the trigger is
        // meeting its own body. Objects without a body yield null and may pair.
        const BodyRecord* b0 = PhysicsWorld::Impl::BodyOf(o0);
        return !b0 || b0 != PhysicsWorld::Impl::BodyOf(o1);
    }
    const PhysicsWorld::Impl& m_Impl;
};

// Removes in constant time by moving the last entry into the gap, so order is not kept: taking
// index 1 out of four moves entry 3 to 1. The item is destroyed on return, so callers must not
// touch the reference afterwards.
template <typename T> void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
    const size_t i = item.index;
    std::unique_ptr<T> removed = std::move(list[i]);
    // If the item is last, its slot is already null and there is no index to mend.
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

// Bullet's pass after a step that would hand awake bodies to their motion states: the same walk,
// naming the awake bodies to the layer instead, so that it visits only those.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* config, std::vector<BodyRecord*>& woken)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), m_Woken(woken) {}
    // Bullet calls this at the end of stepSimulation. It appends to the list without clearing it.
    void synchronizeMotionStates() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive() && !body->isStaticOrKinematicObject() &&
                body->getUserIndex() == static_cast<int>(RecordKind::Body))
                m_Woken.push_back(static_cast<BodyRecord*>(body->getUserPointer()));
        }
    }

private:
    std::vector<BodyRecord*>& m_Woken;
};

void WarnCollider(Collider& c, const std::string& what) {
    Log::Warning("Physics: collider on '" + c.GetGameObject().Name() + "' " + what);
}

} // namespace

// Mixes the change count and address of each transform on the way up; the address catches a new
// parent whose count happens to match the old one's. Starting at stop itself gives the bare seed.
// Stamps hold within one run and serve for equality tests, not for ordering.
uint64_t PlacementStamp(const Transform& t, const Transform* stop) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const Transform* p = &t; p && p != stop; p = p->Parent()) {
        h ^= p->ChangeCount() + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)) * 0xff51afd7ed558ccdull;
    }
    return h;
}

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : m_Owner(owner) {
    // These are Bullet globals, so they apply to all Bullet worlds in the process.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gContactAddedCallback = &MixedMaterialContact;
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<SteppedWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get(),
                                           m_Woken);
    world->setGravity(btVector3(0, btScalar(-9.81), 0));
    filter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Bit b of entry a allows the pair, so all bits set lets every layer meet every other.
    std::fill(std::begin(m_LayerMatrix), std::end(m_LayerMatrix), ~0u);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints) {
        // Joints go first because their constraints refer to the bodies.
        DestroyConstraint(*j);
        // The components may outlive this world, so they must not keep pointers into it.
        j->joint->m_Record = nullptr;
        j->joint->m_World = nullptr;
    }
    for (auto& b : bodies) {
        RemoveFromWorld(*b);
        b->rb->m_Record = nullptr;
        b->rb->m_World = nullptr;
    }
    for (auto& c : colliders) {
        RemoveFromWorld(*c);
        c->collider->m_Record = nullptr;
        c->collider->m_World = nullptr;
    }
    joints.clear();
    bodies.clear();
    colliders.clear();
    // Reset by hand: members are destroyed in reverse order, which would free the filter while the
    // world still refers to it.
    world.reset();
}

ColliderRecord* PhysicsWorld::Impl::ColliderAt(const btCollisionObject* o, int index) {
    switch (static_cast<RecordKind>(o->getUserIndex())) {
    case RecordKind::Collider:
        return static_cast<ColliderRecord*>(o->getUserPointer());
    case RecordKind::Body: {
        const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
        if (!b->compound)
            return b->shapeOwners.empty() ? nullptr : b->shapeOwners[0];
        // An entry may also be null, after DetachFromBody blanked it.
        return index >= 0 && index < static_cast<int>(b->shapeOwners.size()) ? b->shapeOwners[index]
                                                                             : nullptr;
    }
    case RecordKind::None:
        break;
    }
    return nullptr;
}

BodyRecord* PhysicsWorld::Impl::BodyOf(const btCollisionObject* o) {
    switch (static_cast<RecordKind>(o->getUserIndex())) {
    case RecordKind::Collider:
        return static_cast<ColliderRecord*>(o->getUserPointer())->body;
    case RecordKind::Body:
        return static_cast<BodyRecord*>(o->getUserPointer());
    case RecordKind::None:
        break;
    }
    return nullptr;
}

// ---- registration ----

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &c;
    r->transform = &c.GetTransform();
    r->serial = m_NextSerial++;
    r->index = colliders.size();
    r->trigger = c.IsTrigger();
    c.m_Record = r.get();
    c.m_World = &m_Owner;
    m_Live.emplace(r->serial, r.get());
    colliders.push_back(std::move(r));
    m_Pending = true;
    m_StandaloneDirty = true;
    MarkStructural();
}

void PhysicsWorld::Impl::DetachFromBody(ColliderRecord& r) {
    BodyRecord* b = r.body;
    if (!b)
        return;
    m_StandaloneDirty = true;
    MarkStructural();
    // A trigger has its own Bullet object, so the body's shape is unaffected; losing a member
    // calls for a rebuild.
    if (r.trigger) {
        std::erase(b->triggers, &r);
    } else {
        std::erase(b->members, &r);
        // The body keeps the shape until its rebuild; contacts on it now map to nothing.
        if (b->body && !b->compound)
            b->body->setUserIndex3(0);
        // Blanked rather than erased to keep child positions: owners a, b, c without b become a,
        // null, c, and child 2 still maps to c.
        std::replace(b->shapeOwners.begin(), b->shapeOwners.end(), &r, static_cast<ColliderRecord*>(nullptr));
        b->shapeDirty = true;
        m_Pending = true;
    }
    r.body = nullptr;
    r.childIndex = -1;
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    ColliderRecord* r = c.m_Record;
    if (!r)
        return;
    // From here Find returns null for the serial, so contacts still keyed by it cannot reach the
    // freed record.
    m_Live.erase(r->serial);
    DetachFromBody(*r);
    RemoveFromWorld(*r);
    c.m_Record = nullptr;
    c.m_World = nullptr;
    SwapRemove(colliders, *r);
    m_StandaloneDirty = true;
    MarkStructural();
}

void PhysicsWorld::Impl::MarkColliderDirty(ColliderRecord& r) {
    r.dirty = true;
    m_Pending = true;
    MarkStructural();
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    auto b = std::make_unique<BodyRecord>();
    b->rb = &rb;
    b->transform = &rb.GetTransform();
    b->object = &rb.GetGameObject();
    b->index = bodies.size();
    rb.m_Record = b.get();
    rb.m_World = &m_Owner;
    bodies.push_back(std::move(b));
    m_OrderDirty = true;
    m_Pending = true;
    MarkStructural();
    // Colliders below may now belong to this body, and joints may now connect.
    for (Collider* c : rb.GetGameObject().GetComponentsInChildren<Collider>())
        if (c->m_Record && c->m_World == &m_Owner)
            MarkColliderDirty(*c->m_Record);
    for (auto& j : joints)
        if (&j->joint->GetGameObject() == &rb.GetGameObject() || j->joint->ConnectedBody() == &rb)
            MarkJointDirty(*j);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
    BodyRecord* b = rb.m_Record;
    if (!b)
        return;
    // Copies, here and below, because each call shortens the list being walked.
    for (JointRecord* j : std::vector<JointRecord*>(b->joints)) {
        DestroyConstraint(*j);
        MarkJointDirty(*j);
    }
    for (ColliderRecord* m : std::vector<ColliderRecord*>(b->members)) {
        DetachFromBody(*m);
        // The next Flush looks for another body further up, or gives the collider its own static
        // object.
        MarkColliderDirty(*m);
    }
    for (ColliderRecord* t : std::vector<ColliderRecord*>(b->triggers)) {
        DetachFromBody(*t);
        MarkColliderDirty(*t);
    }
    RemoveFromWorld(*b);
    // These lists hold raw pointers, so the record leaves m_Busy and m_Woken before it is freed.
    Unbusy(*b);
    std::erase(m_Woken, b);
    rb.m_Record = nullptr;
    rb.m_World = nullptr;
    SwapRemove(bodies, *b);
    // Pending as well: the write order must not keep the freed record until some other change.
    m_OrderDirty = true;
    m_Pending = true;
    MarkStructural();
}

void PhysicsWorld::Impl::AddJoint(Joint& j) {
    auto r = std::make_unique<JointRecord>();
    r->joint = &j;
    r->index = joints.size();
    j.m_Record = r.get();
    j.m_World = &m_Owner;
    joints.push_back(std::move(r));
    m_Pending = true;
    MarkStructural();
}

void PhysicsWorld::Impl::RemoveJoint(Joint& j) {
    JointRecord* r = j.m_Record;
    if (!r)
        return;
    DestroyConstraint(*r);
    j.m_Record = nullptr;
    j.m_World = nullptr;
    SwapRemove(joints, *r);
    MarkStructural();
}

void PhysicsWorld::Impl::MarkJointDirty(JointRecord& r) {
    r.dirty = true;
    m_Pending = true;
    MarkStructural();
}

void PhysicsWorld::Impl::MarkBusy(BodyRecord& b) {
    // busyIndex doubles as the membership test, so repeated marks add a body once.
    if (b.busyIndex != BodyRecord::kNotBusy)
        return;
    b.busyIndex = m_Busy.size();
    m_Busy.push_back(&b);
}

void PhysicsWorld::Impl::Unbusy(BodyRecord& b) {
    if (b.busyIndex == BodyRecord::kNotBusy)
        return;
    const size_t i = b.busyIndex;
    if (i + 1 != m_Busy.size()) {
        m_Busy[i] = m_Busy.back();
        m_Busy[i]->busyIndex = i;
    }
    m_Busy.pop_back();
    b.busyIndex = BodyRecord::kNotBusy;
    b.activeAtDispatch = false;
}

// ---- flush ----

BodyRecord* PhysicsWorld::Impl::FindBodyFor(const Collider& c) const {
    // The nearest registered body wins, starting with the collider's own object. A Rigidbody not
    // in this world is passed over, and the search climbs on.
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        for (Rigidbody* rb : t->GetGameObject().GetComponents<Rigidbody>())
            if (rb->m_Record && rb->m_World == &m_Owner)
                return rb->m_Record;
    return nullptr;
}

void PhysicsWorld::Impl::Flush() {
    if (!m_Pending)
        return;
    // Cleared before the work, so marks made while flushing, for instance by DetachFromBody, leave
    // another flush pending.
    m_Pending = false;
    m_StandaloneDirty = true;
    MarkStructural();
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderRecord& r = *colliders[i];
        if (!r.dirty)
            continue;
        r.dirty = false;
        BodyRecord* target = FindBodyFor(*r.collider);
        if (r.body != target)
            DetachFromBody(r);
        if (r.trigger || !target) {
            // A body that did not change still lists the trigger, and r.body being set keeps it
            // from being added twice.
            if (r.trigger && target && !r.body) {
                r.body = target;
                target->triggers.push_back(&r);
            }
            // Taken out and added anew because the broadphase group depends on whether the trigger
            // has a body.
            RemoveFromWorld(r);
            BuildOwnObject(r);
            AddToWorld(r);
        } else {
            // The collider may have stood alone before; its object leaves the world before being
            // freed, and goes before the shape it points at.
            RemoveFromWorld(r);
            r.object.reset();
            r.shape.reset();
            if (!r.body) {
                r.body = target;
                target->members.push_back(&r);
            }
            target->shapeDirty = true;
        }
    }
    for (auto& b : bodies)
        if (b->shapeDirty || !b->body)
            RebuildBody(*b);
    if (m_OrderDirty) {
        m_OrderDirty = false;
        writeOrder.clear();
        std::vector<std::pair<int, BodyRecord*>> depths;
        for (auto& b : bodies) {
            // Depth counts all transforms above the body, so an ancestor's is smaller than its
            // descendant's: depths 2, 0, 1 are written as 0, 1, 2. Equal depths keep the order of
            // bodies.
            int depth = 0;
            b->nested = false;
            b->parent = b->rb->GetTransform().Parent();
            for (Transform* t = b->rb->GetTransform().Parent(); t; t = t->Parent(), ++depth)
                if (Rigidbody* above = t->GetGameObject().GetComponent<Rigidbody>(); above && above->m_Record)
                    b->nested = true;
            depths.emplace_back(depth, b.get());
        }
        std::stable_sort(depths.begin(), depths.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        m_Nested.clear();
        for (auto& [depth, b] : depths) {
            writeOrder.push_back(b);
            if (b->nested) {
                m_Nested.push_back(b);
                MarkBusy(*b); // written after every step, so always busy
            }
        }
    }
    // Last, as constraint frames need the principal transforms that RebuildBody has just set.
    for (auto& j : joints)
        if (j->dirty)
            BuildConstraint(*j);
}

// Bullet asks the filter when a pair is formed, so existing pairs do not see a changed layer
// matrix until their objects are re-added.
void PhysicsWorld::Impl::RequeueAll() {
    MarkStructural();
    for (auto& b : bodies)
        if (b->inWorld) {
            RemoveFromWorld(*b);
            AddToWorld(*b);
        }
    for (auto& c : colliders)
        if (c->inWorld) {
            RemoveFromWorld(*c);
            AddToWorld(*c);
        }
}

// ---- static colliders and triggers ----

btTransform PhysicsWorld::Impl::ColliderPose(const ColliderRecord& r) const {
    const Transform& t = r.collider->GetTransform();
    // The centre goes through the full transform, scale included, while the pose itself carries
    // just rotation; the shape is built with the scale.
    return bt::ToBt(t.TransformPoint(r.collider->Center()), t.Rotation());
}

// Leaves world membership to the caller: Flush takes the object out first, as the old shape is
// freed here while the object still points at it, and adds it back after.
void PhysicsWorld::Impl::BuildOwnObject(ColliderRecord& r) {
    MarkStructural();
    Collider& c = *r.collider;
    const Transform& t = c.GetTransform();
    r.absScale = glm::abs(t.LossyScale());
    r.signature = PlacementStamp(t);
    r.layer = c.GetGameObject().Layer();
    r.shape.reset(c.CreateShape(r.absScale));
    if (!r.shape) {
        r.object.reset();
        if (!r.noShape)
            WarnCollider(c, "has no shape and is left out of the physics world");
        r.noShape = true;
        return;
    }
    r.noShape = false;
    if (!r.object)
        r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.get());
    o.setUserPointer(&r);
    o.setUserIndex(static_cast<int>(RecordKind::Collider));
    o.setUserIndex2(0);
    o.setUserIndex3(static_cast<int>(r.serial));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(c.Material().Friction);
    o.setRestitution(c.Material().Bounciness);
    o.setWorldTransform(ColliderPose(r));
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderRecord& r) {
    if (!r.object)
        return;
    MarkStructural();
    r.object->setWorldTransform(ColliderPose(r));
    if (r.inWorld)
        world->updateSingleAabb(r.object.get());
}

void PhysicsWorld::Impl::AddToWorld(ColliderRecord& r) {
    if (r.inWorld || !r.object)
        return;
    int group = Group::Static, mask = Group::Dynamic | Group::BodyTrigger;
    // A trigger without a body does not pair with static colliders; one that moves with a body
    // does.
    if (r.trigger && r.body) {
        group = Group::BodyTrigger;
        mask = Group::Dynamic | Group::Kinematic | Group::Static;
    } else if (r.trigger) {
        group = Group::Trigger;
        mask = Group::Dynamic | Group::Kinematic;
    }
    world->addCollisionObject(r.object.get(), group, mask);
    MarkStructural();
    // Adds 0 or 1. The count stays right only if r.trigger does not change between adding and
    // RemoveFromWorld.
    m_Triggers += r.trigger;
    // Triggers stay awake so that moving ones notice resting bodies; static colliders sleep so
    // resting bodies cost nothing against them.
    r.object->forceActivationState(r.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    r.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(ColliderRecord& r) {
    if (!r.inWorld)
        return;
    // The object itself is kept, so it can be added again without a rebuild, as RequeueAll does.
    world->removeCollisionObject(r.object.get());
    r.inWorld = false;
    MarkStructural();
    m_Triggers -= r.trigger;
}

} // namespace pz
