#pragma once

// Turns Bullet's contact manifolds into trigger and collision reports. Internal to engine/physics.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

class btCollisionObject;

namespace pz {

class Collider;
class GameObject;
class Rigidbody;
struct ColliderRecord;

// An open-addressing map from a non-zero 64-bit pair key to an index.
class PairIndex {
public:
    void Clear();
    const uint32_t* Find(uint64_t key) const;
    // The value slot of key, inserting `value` when absent; second is true when inserted.
    std::pair<uint32_t*, bool> Insert(uint64_t key, uint32_t value);
    void Erase(uint64_t key);

private:
    size_t Slot(uint64_t key) const; // the key's slot, or the empty slot where it would go
    void Grow();

    std::vector<uint64_t> m_Keys;
    std::vector<uint32_t> m_Values;
    size_t m_Count = 0;
};

// Keeps the set of touching collider pairs from step to step. A pair starts touching when its
// shapes overlap and keeps touching while Bullet still holds a contact point for it (a few
// millimetres of separation), so resting and rolling bodies do not flicker in and out.
class ContactTracker {
public:
    // How much of the step's contacts may have changed. Bullet leaves the contacts of a pair it
    // found both asleep as they were, so while nothing structural changed (objects added,
    // removed, re-added or placed by the layer), only pairs with an awake side need a look.
    enum class Pass {
        None,  // nothing was awake: nothing can have changed
        Awake, // pairs with an awake side; no body fell asleep during the step
        Full,  // every pair
    };
    // Reads the manifolds of the step just taken and delivers exits, then enters.
    void Update(PhysicsWorld::Impl& world, Pass pass = Pass::Full);
    // Colliders touching the trigger with this serial, in the order they entered.
    std::vector<Collider*> OverlapsOf(uint32_t serial, const PhysicsWorld::Impl& world) const;

private:
    struct Side {
        Ref<Collider> collider;
        Ref<Rigidbody> body;
        Ref<GameObject> object;     // the collider's object
        Ref<GameObject> bodyObject; // the body's object when it differs, else empty
        uint32_t serial = 0;
    };
    struct Touch {
        uint64_t key = 0;
        uint32_t a = 0, b = 0; // collider serials
        bool trigger = false;
        uint64_t order = 0; // when the pair started touching
        uint64_t seen = 0;  // last step Bullet still had a contact for it
        // The Bullet objects of the contact that holds it, when last seen; null when kept for a
        // paused body. Read only while nothing structural changed since.
        const btCollisionObject* o0 = nullptr;
        const btCollisionObject* o1 = nullptr;
    };
    // A pair Bullet reports that was not touching before.
    struct Candidate {
        const btCollisionObject* o0 = nullptr; // the manifold's bodies and shape children
        const btCollisionObject* o1 = nullptr;
        int i0 = -1, i1 = -1;
        const void* manifold = nullptr;
        int penetrating = -1; // -1: not looked at yet
    };
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
    struct Report {
        Kind kind;
        Side a, b;
        Collision forA, forB;
    };

    static Side MakeSide(const ColliderRecord& r);
    static bool Penetrating(const Candidate& c);
    void Consider(uint64_t key, const Candidate& c);
    void AddTouch(uint64_t key, const ColliderRecord& a, const ColliderRecord& b, const Candidate& c);
    void RemoveTouch(size_t index);
    void BuildCollision(const Candidate& c, const ColliderRecord& a, const ColliderRecord& b, Report& report,
                        const PhysicsWorld::Impl& world) const;
    void Deliver(const Report& report, const PhysicsWorld::Impl& world) const;

    std::vector<Touch> m_Touching;
    PairIndex m_TouchingIndex; // key -> position in m_Touching
    std::vector<Candidate> m_Fresh;
    PairIndex m_FreshIndex;
    std::vector<Report> m_Reports;
    uint64_t m_Step = 0;
    uint64_t m_NextOrder = 0;
};

} // namespace pz
