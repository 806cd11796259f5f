#pragma once

// The Bullet side of PhysicsWorld: one record per registered collider, body and joint, and the
// Bullet world they live in. Internal to engine/physics.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/ContactTracker.h"

namespace pz {

class Collider;
class GameObject;
class Joint;
class Rigidbody;
class Transform;
struct BodyRecord;

// Broadphase groups: which kinds of object may pair at all.
namespace Group {
inline constexpr int Dynamic = 1;
inline constexpr int Static = 2;
inline constexpr int Kinematic = 4;
inline constexpr int Trigger = 8;      // a trigger with no body
inline constexpr int BodyTrigger = 16; // a trigger that moves with a body
} // namespace Group

// What a btCollisionObject's user index says its user pointer is.
enum class RecordKind : int { None = 0, Collider = 1, Body = 2 };

struct ColliderRecord {
    Collider* collider = nullptr;
    Transform* transform = nullptr; // the collider's, cached for the per-step walks
    uint32_t serial = 0;            // never reused: contact pairs are keyed by it
    size_t index = 0;               // position in Impl::colliders
    bool trigger = false;
    bool dirty = true; // attachment or shape to be resolved at the next flush
    bool noShape = false;
    // Body this collider is part of (non-trigger) or moves with (trigger).
    BodyRecord* body = nullptr;
    int childIndex = -1; // position among the body's shapes

    // Own Bullet object, for static colliders and triggers.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;

    uint64_t signature = 0; // placement stamp: own objects to the root, members up to the body
    Vector3 absScale{1, 1, 1};
    int layer = 0;
};

struct JointRecord {
    Joint* joint = nullptr;
    size_t index = 0;
    bool dirty = true;
    bool warned = false;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr; // null: held to the world
    std::unique_ptr<btTypedConstraint> constraint;
    bool hasPose = false;
    btTransform pose; // the connected object's frame in the joint object's frame
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;     // the body's, cached for the per-step walks
    const GameObject* object = nullptr; // the body's, cached for the per-step walks
    size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool shapeDirty = true;
    bool kinematic = false; // as configured in Bullet

    std::vector<ColliderRecord*> members;  // non-trigger colliders
    std::vector<ColliderRecord*> triggers; // triggers moving with the body
    std::vector<JointRecord*> joints;
    // Bullet shapes in child order; shapeOwners[i] is the member of child i (null once removed).
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<ColliderRecord*> shapeOwners;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    bool mixedMaterials = false;
    btTransform principal = btTransform::getIdentity(); // centre of mass in the object's frame
    bool centredOnObject = true;                        // principal is the identity
    btVector3 inertia{1, 1, 1};                         // principal moments for the current mass

    uint64_t signature = 0;
    int layer = 0;
    const Transform* parent = nullptr;
    bool nested = false;           // has a body above it: written after every step
    bool childColliders = false;   // some member sits on a transform of its own
    bool wasActive = false;        // awake before the step
    bool activeAtDispatch = false; // awake when Bullet looked for contacts
    size_t busyIndex = kNotBusy;   // position in Impl::m_Busy
    uint64_t writeStamp = 0;       // the step it was last written in
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition{0};
    Quaternion moveRotation{1, 0, 0, 0};
    Vector3 angularAcceleration{0}; // pending, radians per second squared
    btVector3 preStepVelocity{0, 0, 0};

    static constexpr size_t kNotBusy = ~size_t(0);
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // Registration, called by the components' enable and disable hooks.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void MarkColliderDirty(ColliderRecord& r);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void MarkJointDirty(JointRecord& r);

    // Builds whatever registration left pending: attachments, shapes, bodies, joints.
    void Flush();
    // Pushes transform changes made by game code to Bullet; `dt` > 0 also prepares a step.
    void SyncFromTransforms(float dt);
    // Flush and sync once per frame and physics step, for queries.
    void PrepareQuery();
    void Step(float dt);
    void WriteTransforms();

    // A body that needs the per-step work from now on: it may be awake or has something pending.
    // It leaves the list by itself once it is found asleep with nothing pending.
    void MarkBusy(BodyRecord& b);
    void Unbusy(BodyRecord& b);
    // Something that may change which contacts Bullet holds, or how they map to colliders.
    void MarkStructural() { m_Structural = true; }

    // Body operations.
    void ApplyKinematic(BodyRecord& b);
    void RebuildBody(BodyRecord& b);
    void RefreshMass(BodyRecord& b);
    void AddToWorld(BodyRecord& b);
    void RemoveFromWorld(BodyRecord& b);
    void AddToWorld(ColliderRecord& r);
    void RemoveFromWorld(ColliderRecord& r);
    void BuildOwnObject(ColliderRecord& r);
    void PlaceOwnObject(ColliderRecord& r);
    void TeleportBody(BodyRecord& b);
    void DestroyConstraint(JointRecord& j);
    void BuildConstraint(JointRecord& j);
    void DetachFromBody(ColliderRecord& r);
    BodyRecord* FindBodyFor(const Collider& c) const;
    // Re-adds every object so that the broadphase filters its pairs anew.
    void RequeueAll();

    // The collider hit by a query or contact on object `o`, shape child `index` (-1 for none).
    static ColliderRecord* ColliderAt(const btCollisionObject* o, int index);
    // The body an object belongs to or moves with, or null.
    static BodyRecord* BodyOf(const btCollisionObject* o);
    // Kept on the Bullet object itself so the per-step contact pass reads no record: whether the
    // object is a compound body, and the serial of its collider when it has exactly one (else 0).
    static bool IsCompound(const btCollisionObject* o) { return o->getUserIndex2() == 1; }
    static uint32_t SingleSerial(const btCollisionObject* o) {
        return static_cast<uint32_t>(o->getUserIndex3());
    }
    bool LayersCollide(int a, int b) const { return (m_LayerMatrix[a] >> b) & 1u; }
    // The registered collider with this serial, or null once it left the world.
    ColliderRecord* Find(uint32_t serial) const {
        auto it = m_Live.find(serial);
        return it == m_Live.end() ? nullptr : it->second;
    }

    // Object pose of the body from its Bullet pose, and back.
    btTransform ObjectPose(const BodyRecord& b) const;
    btTransform ColliderPose(const ColliderRecord& r) const;

    PhysicsWorld& m_Owner;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::vector<BodyRecord*> writeOrder; // bodies, parents before children
    std::vector<BodyRecord*> m_Nested;   // the nested ones among them, in the same order
    std::vector<BodyRecord*> m_Written;
    // Bodies that need work in the next step; sleeping bodies with nothing pending are not here,
    // so a resting pile costs only the check for moves made by game code.
    std::vector<BodyRecord*> m_Busy;
    // Dynamic bodies Bullet left awake after the step (it names them in its own pass), among
    // them sleeping ones that a contact woke.
    std::vector<BodyRecord*> m_Woken;
    // Static colliders and triggers (own Bullet objects), in registration order.
    std::vector<ColliderRecord*> m_Standalone;
    bool m_StandaloneDirty = true;
    int m_Triggers = 0;       // triggers in the Bullet world: always awake
    bool m_Structural = true; // see MarkStructural; cleared by the contact pass
    uint64_t m_StepCount = 0;
    int m_PairsInLastStep = 0; // broadphase pairs the narrowphase looked at in the last step
    std::unordered_map<uint32_t, ColliderRecord*> m_Live;
    uint32_t m_NextSerial = 1;
    bool m_Pending = false;   // something awaits Flush
    bool m_OrderDirty = true; // writeOrder must be rebuilt
    uint64_t m_QueryStamp = ~0ull;
    bool m_Stepping = false;
    uint32_t m_LayerMatrix[32];
    bool m_LayersFiltered = false; // some pair of layers is ignored
    ContactTracker contacts;
};

// Damping and sleep settings every body gets (the benchmark gives them to plain Bullet bodies too).
void ConfigureBody(btRigidBody::btRigidBodyConstructionInfo& info);
// The rolling resistance a body of this shape gets (round shapes only).
btScalar RollingFrictionOf(const btCollisionShape& shape);

// A stamp of a transform's placement: changes whenever it or any transform above it (up to, not
// including, `stop`) changes or is reparented.
uint64_t PlacementStamp(const Transform& t, const Transform* stop = nullptr);

} // namespace pz
