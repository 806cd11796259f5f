/*
 * Compares the contacts Bullet holds after a step with the pairs known to touch, and turns the
 * differences into callbacks. Update first sorts contacts into continuing touches and fresh
 * candidates, then ends lost touches, then starts overlapping candidates, and delivers only when
 * all reports are built. Pairs are keyed by collider serials, and two PairIndex maps find a pair's
 * place in the touching and fresh lists. Because callbacks may change the world, reports hold
 * references and serials that are checked again before each call.
 */
#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace pz {
namespace {

// Spreads the whole key into the low bits that Slot keeps. Unmixed, pairs (1, 9) and (2, 9) would
// share their low half and collide.
uint64_t Mix(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    return k ^ (k >> 33);
}

// While manifold 0 is being read, number 8 is fetched. This affects speed only.
constexpr int kPrefetchAhead = 8;

// The smaller serial goes in the high half, so (7, 3) and (3, 7) give the same key whichever body
// Bullet lists first.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b)
        std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

} // namespace

// ---- PairIndex ----

void PairIndex::Clear() {
    if (m_Count == 0)
        return;
    // Key 0 marks a free slot, so old values can stay. The capacity is kept for the next step.
    std::fill(m_Keys.begin(), m_Keys.end(), 0);
    m_Count = 0;
}

// Linear probing from the key's home slot. It needs a power-of-two table for the mask and at least
// one free slot to stop at; Insert keeps both true.
size_t PairIndex::Slot(uint64_t key) const {
    const size_t mask = m_Keys.size() - 1;
    size_t i = Mix(key) & mask;
    while (m_Keys[i] != key && m_Keys[i] != 0)
        i = (i + 1) & mask;
    return i;
}

const uint32_t* PairIndex::Find(uint64_t key) const {
    // Also covers a table not yet allocated, where the mask in Slot would be meaningless.
    if (m_Count == 0)
        return nullptr;
    const size_t i = Slot(key);
    return m_Keys[i] == key ? &m_Values[i] : nullptr;
}

std::pair<uint32_t*, bool> PairIndex::Insert(uint64_t key, uint32_t value) {
    // Keeps the table at most half full: 64 slots take 32 keys, and the 33rd doubles the table
    // first. Growing moves entries, so pointers from earlier calls become invalid.
    if ((m_Count + 1) * 2 > m_Keys.size())
        Grow();
    const size_t i = Slot(key);
    if (m_Keys[i] == key)
        return {&m_Values[i], false};
    m_Keys[i] = key;
    m_Values[i] = value;
    ++m_Count;
    return {&m_Values[i], true};
}

void PairIndex::Erase(uint64_t key) {
    if (m_Count == 0)
        return;
    const size_t mask = m_Keys.size() - 1;
    size_t hole = Slot(key);
    if (m_Keys[hole] != key)
        return;
    // Shift later entries of the probe run back so that every key stays reachable.
    for (size_t j = (hole + 1) & mask; m_Keys[j] != 0; j = (j + 1) & mask) {
        const size_t home = Mix(m_Keys[j]) & mask;
        // An entry stays if its home lies after the hole and up to j, counted around the table's
        // end. With hole 62 and j 1 in 64 slots, home 63 stays, while home 62 must move or its
        // probe would stop at the hole.
        const bool stays = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (stays)
            continue;
        m_Keys[hole] = m_Keys[j];
        m_Values[hole] = m_Values[j];
        hole = j;
    }
    m_Keys[hole] = 0;
    --m_Count;
}

void PairIndex::Grow() {
    std::vector<uint64_t> keys = std::move(m_Keys);
    std::vector<uint32_t> values = std::move(m_Values);
    // Starts at 64 and doubles, so the size stays a power of two. Keys are inserted again because
    // their home slots depend on the size.
    m_Keys.assign(std::max<size_t>(64, keys.size() * 2), 0);
    m_Values.assign(m_Keys.size(), 0);
    m_Count = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i])
            Insert(keys[i], values[i]);
}

// ---- ContactTracker ----

ContactTracker::Side ContactTracker::MakeSide(const ColliderRecord& r) {
    Side s;
    s.collider = r.collider;
    s.serial = r.serial;
    s.object = &r.collider->GetGameObject();
    if (r.body) {
        s.body = r.body->rb;
        // bodyObject stays empty when body and collider share an object, so Deliver does not tell
        // that object twice.
        if (&r.body->rb->GetGameObject() != s.object.Get())
            s.bodyObject = &r.body->rb->GetGameObject();
    }
    return s;
}

// Called once per single-collider manifold or once per contact point of a compound, so one pair
// can arrive several times in a step.
void ContactTracker::Consider(uint64_t key, const Candidate& c) {
    if (const uint32_t* t = m_TouchingIndex.Find(key)) {
        Touch& touch = m_Touching[*t];
        touch.seen = m_Step;
        touch.o0 = c.o0;
        touch.o1 = c.o1;
        return;
    }
    // The index is the place push_back is about to fill. A repeated pair keeps its first
    // candidate, and one overlapping point is enough to mark it penetrating.
    auto [slot, inserted] = m_FreshIndex.Insert(key, static_cast<uint32_t>(m_Fresh.size()));
    if (inserted)
        m_Fresh.push_back(c);
    else if (c.penetrating > 0)
        m_Fresh[*slot].penetrating = 1;
}

void ContactTracker::AddTouch(uint64_t key, const ColliderRecord& a, const ColliderRecord& b,
                              const Candidate& c) {
    m_TouchingIndex.Insert(key, static_cast<uint32_t>(m_Touching.size()));
    m_Touching.push_back(
        Touch{key, a.serial, b.serial, a.trigger || b.trigger, m_NextOrder++, m_Step, c.o0, c.o1});
}

// Fills the gap with the last touch, so removal is cheap but the list loses its order;
// Touch::order keeps the entry order instead.
void ContactTracker::RemoveTouch(size_t index) {
    m_TouchingIndex.Erase(m_Touching[index].key);
    if (index + 1 != m_Touching.size()) {
        // The moved touch's key is already in the index, so Insert only returns its slot, which is
        // then pointed at the new position.
        m_Touching[index] = m_Touching.back();
        *m_TouchingIndex.Insert(m_Touching[index].key, 0).first = static_cast<uint32_t>(index);
    }
    m_Touching.pop_back();
}

// Compound candidates were judged point by point in Update; a value of -1 means the whole manifold
// belongs to the pair and is read here.
bool ContactTracker::Penetrating(const Candidate& c) {
    if (c.penetrating >= 0)
        return c.penetrating > 0;
    const auto* manifold = static_cast<const btPersistentManifold*>(c.manifold);
    for (int p = 0; p < manifold->getNumContacts(); ++p)
        if (manifold->getContactPoint(p).getDistance() <= 0)
            return true;
    return false;
}

void ContactTracker::Update(PhysicsWorld::Impl& world, Pass pass) {
    if (pass == Pass::None)
        return;
    const bool awakeOnly = pass == Pass::Awake;
    // Touches whose seen differs from this number after the manifold loop were not found in this
    // step.
    ++m_Step;
    m_Fresh.clear();
    m_FreshIndex.Clear();
    m_Reports.clear();

    // Mark the pairs Bullet still holds contacts for, in its (deterministic) manifold order. Most
    // continue from the last step, so this pass reads only what Bullet keeps on its objects.
    btCollisionDispatcher& dispatcher = *world.dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    btPersistentManifold* const* all = dispatcher.getInternalManifoldPointer();
    for (int m = 0; m < manifolds; ++m) {
        // Most manifolds hold no points; fetching their counts ahead hides the memory latency.
        if (m + kPrefetchAhead < manifolds) {
            const char* ahead = reinterpret_cast<const char*>(all[m + kPrefetchAhead]);
            __builtin_prefetch(ahead + sizeof(btPersistentManifold) - 48);
            __builtin_prefetch(ahead + sizeof(btPersistentManifold) - 8);
        }
        const btPersistentManifold* manifold = all[m];
        const int points = manifold->getNumContacts();
        if (points == 0)
            continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        if (awakeOnly && !o0->isActive() && !o1->isActive())
            continue; // both asleep through the step: Bullet left this contact as it was
        if (!PhysicsWorld::Impl::IsCompound(o0) && !PhysicsWorld::Impl::IsCompound(o1)) {
            // One collider on each side: the whole manifold is one pair.
            const uint32_t s0 = PhysicsWorld::Impl::SingleSerial(o0),
                           s1 = PhysicsWorld::Impl::SingleSerial(o1);
            // Serial 0 means no collider. Penetration is left at -1, because a continuing touch
            // never needs it.
            if (s0 && s1)
                Consider(PairKey(s0, s1), Candidate{o0, o1, -1, -1, manifold, -1});
            continue;
        }
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            ColliderRecord* a = world.ColliderAt(o0, pt.m_index0);
            ColliderRecord* b = world.ColliderAt(o1, pt.m_index1);
            if (a && b)
                Consider(PairKey(a->serial, b->serial), Candidate{o0, o1, pt.m_index0, pt.m_index1, manifold,
                                                                  pt.getDistance() <= 0 ? 1 : 0});
        }
    }

    // Pairs Bullet no longer holds: trigger pairs exit, collision pairs end quietly.
    for (size_t i = 0; i < m_Touching.size();) {
        Touch& t = m_Touching[i];
        // An Awake pass skipped sleeping pairs above, so their seen is old although they still
        // touch. Without this test, a body asleep inside a trigger would report an exit.
        if (t.seen == m_Step || (awakeOnly && t.o0 && !t.o0->isActive() && !t.o1->isActive())) {
            ++i;
            continue;
        }
        ColliderRecord* a = world.Find(t.a);
        ColliderRecord* b = world.Find(t.b);
        if (a && b && !t.trigger && ((a->body && a->body->kinematic) || (b->body && b->body->kinematic))) {
            // Bullet drops contacts between kinematic bodies and static colliders; a body paused
            // by turning kinematic keeps them, so resuming does not report the contact again.
            t.seen = m_Step;
            // With null objects, the next pass cannot take the sleeping shortcut and checks the
            // records again, so the touch can end once neither body is kinematic.
            t.o0 = t.o1 = nullptr;
            ++i;
            continue;
        }
        if (a && b && t.trigger)
            m_Reports.push_back(Report{Kind::TriggerExit, MakeSide(*a), MakeSide(*b), {}, {}});
        // i does not advance, because the last touch now sits at this index and still needs its
        // check.
        RemoveTouch(i); // a collider that left the world reports nothing
    }

    // New pairs start touching once their shapes overlap.
    for (const Candidate& c : m_Fresh) {
        ColliderRecord* a = world.ColliderAt(c.o0, c.i0);
        ColliderRecord* b = world.ColliderAt(c.o1, c.i1);
        // Bullet also holds points with a small gap. A new pair at distance 0.01 is dropped here
        // and considered again by a later pass; at 0 or below it starts, and then lasts while any
        // point is held.
        if (!a || !b || !Penetrating(c))
            continue;
        AddTouch(PairKey(a->serial, b->serial), *a, *b, c);
        const bool trigger = a->trigger || b->trigger;
        Report r{trigger ? Kind::TriggerEnter : Kind::CollisionEnter, MakeSide(*a), MakeSide(*b), {}, {}};
        // Contact points are copied now, while the manifold is unchanged; callbacks could make it
        // invalid.
        if (!trigger)
            BuildCollision(c, *a, *b, r, world);
        m_Reports.push_back(std::move(r));
    }

    // Reports last: callbacks may change the world freely from here on.
    const std::vector<Report> reports = std::move(m_Reports);
    m_Reports.clear();
    for (const Report& r : reports)
        Deliver(r, world);
}

void ContactTracker::BuildCollision(const Candidate& c, const ColliderRecord& a, const ColliderRecord& b,
                                    Report& report, const PhysicsWorld::Impl& world) const {
    // Side a of a candidate is always its manifold's body 0; Bullet's normal points from body 1
    // towards body 0.
    const auto* manifold = static_cast<const btPersistentManifold*>(c.manifold);
    Vector3 normalA(0);
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
        const btManifoldPoint& pt = manifold->getContactPoint(p);
        // A compound's manifold can hold points of several collider pairs; only those of this pair
        // count.
        if (world.ColliderAt(manifold->getBody0(), pt.m_index0) != &a ||
            world.ColliderAt(manifold->getBody1(), pt.m_index1) != &b)
            continue;
        const Vector3 n = bt::ToVec(pt.m_normalWorldOnB);
        const Vector3 onA = bt::ToVec(pt.getPositionWorldOnA());
        const Vector3 onB = bt::ToVec(pt.getPositionWorldOnB());
        report.forA.Contacts.push_back(ContactPoint{onB, n, pt.getDistance()});
        report.forB.Contacts.push_back(ContactPoint{onA, -n, pt.getDistance()});
        normalA += n;
    }
    // The sum is normalized to a mean direction. Normals that cancel out leave a zero vector,
    // which is not divided.
    if (glm::dot(normalA, normalA) > 0)
        normalA = glm::normalize(normalA);
    // The solver has already changed the current velocities, so the stored earlier ones are used.
    // If a falls at (0, -5, 0) onto a collider without a body, a's relative velocity is (0, 5, 0)
    // and the other side's is (0, -5, 0).
    const Vector3 va = a.body ? bt::ToVec(a.body->preStepVelocity) : Vector3(0);
    const Vector3 vb = b.body ? bt::ToVec(b.body->preStepVelocity) : Vector3(0);
    report.forA.Normal = normalA;
    report.forA.RelativeVelocity = vb - va;
    report.forB.Normal = -normalA;
    report.forB.RelativeVelocity = va - vb;
}

namespace {

template <typename F> void ForEachEnabled(GameObject* object, F&& f) {
    if (!object)
        return;
    // Callbacks may add, remove or destroy components, so the loop walks a copy. Those added
    // meanwhile miss this report, and each one's state is read just before its call.
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(object->Components().size());
    for (const auto& c : object->Components())
        snapshot.emplace_back(c.get());
    for (const Ref<Component>& ref : snapshot)
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled())
            f(*c);
}

} // namespace

void ContactTracker::Deliver(const Report& r, const PhysicsWorld::Impl& world) const {
    // Each side hears of the other while both colliders are still in the world.
    auto live = [&] { return world.Find(r.a.serial) && world.Find(r.b.serial); };
    auto tell = [&](const Side& self, const Side& other, const Collision& collision) {
        for (GameObject* target : {self.object.Get(), self.bodyObject.Get()})
            ForEachEnabled(target, [&](Component& c) {
                // Checked before each callback, since the previous one may have removed either
                // collider; the rest of the report is then dropped.
                if (!live())
                    return;
                Collider* o = other.collider.Get();
                switch (r.kind) {
                case Kind::TriggerEnter:
                    c.OnTriggerEnter(*o);
                    break;
                case Kind::TriggerExit:
                    c.OnTriggerExit(*o);
                    break;
                case Kind::CollisionEnter:
                    c.OnCollisionEnter(collision);
                    break;
                }
            });
    };
    if (!live())
        return;
    // Each side's collision names the other collider and its body, which is null when that
    // collider has none.
    Collision forA = r.forA, forB = r.forB;
    forA.Collider = r.b.collider.Get();
    forA.Rigidbody = r.b.body.Get();
    forA.ThisCollider = r.a.collider.Get();
    forB.Collider = r.a.collider.Get();
    forB.Rigidbody = r.a.body.Get();
    forB.ThisCollider = r.b.collider.Get();
    tell(r.a, r.b, forA);
    tell(r.b, r.a, forB);
}

std::vector<Collider*> ContactTracker::OverlapsOf(uint32_t serial, const PhysicsWorld::Impl& world) const {
    std::vector<const Touch*> touches;
    // The trigger may be on either side of the pair, so both serials are compared.
    for (const Touch& t : m_Touching)
        if (t.trigger && (t.a == serial || t.b == serial))
            touches.push_back(&t);
    std::sort(touches.begin(), touches.end(),
              [](const Touch* x, const Touch* y) { return x->order < y->order; });
    std::vector<Collider*> out;
    // A collider that has left the world since the last update is left out of the result.
    for (const Touch* t : touches)
        if (ColliderRecord* other = world.Find(t->a == serial ? t->b : t->a))
            out.push_back(other->collider);
    return out;
}

} // namespace pz
