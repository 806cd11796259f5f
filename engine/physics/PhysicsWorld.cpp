/*
 * Answers ray and box queries through Bullet, keeps the layer matrix and tracks which world is
 * current. A query validates its arguments, lets the Impl prepare, cuts its length to a finite
 * segment and hands Bullet a callback that maps hit objects back to ColliderRecords and filters
 * them by layer. Callbacks work in fractions of that segment; multiplying by its length gives the
 * reported distance. The current world is a file-level pointer, and each world remembers the one
 * it displaced so that its destructor can restore it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/physics/internal/ShapeUtil.h"

namespace pz {
namespace {

// Upper limit for the margin of a swept box; BoxCast takes less when the shape's own margin is
// smaller.
constexpr float kSweepMargin = 1e-4f;

PhysicsWorld* g_Current = nullptr;
// Cleared by the constructor, so losing a later world is reported once more.
bool g_WarnedNoWorld = false;

// The layer is read from the object at query time. The range test must come before the shift,
// since shifting by a negative count or by 32 and more is undefined. With the default mask ~(1 <<
// 2), layer 2 shifts a 0 into the lowest place and is refused, while layer 3 finds a 1.
bool OnMask(const ColliderRecord& r, int layerMask) {
    const int layer = r.collider->GetGameObject().Layer();
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

// Checks a query's direction and distance; false means nothing can be hit.
bool QueryArguments(const char* query, const Vector3& direction, float maxDistance, Vector3& unit) {
    // Infinity is a legal distance and passes; only NaN is refused here. unit is written on
    // success alone.
    if (!ShapeUtil::IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Warning(std::string("Physics.") + query + ": direction or distance is not a number");
        return false;
    }
    const float length = glm::length(direction);
    // A zero direction or a distance of zero or less is a plain miss without a warning. The test
    // also keeps the division below from dividing by zero.
    if (length <= 0 || maxDistance <= 0)
        return false;
    unit = direction / length;
    return true;
}

// A finite query length: an "infinite" query ends just past the farthest object in the world.
btScalar QueryLength(const btBroadphaseInterface& broadphase, const Vector3& origin, float maxDistance) {
    // An infinite end point would be useless to Bullet, so the length is capped by the farthest
    // corner of the box around all broadphase objects. No point of a box is farther from the
    // origin than its farthest corner. For a box from -10 to 10 on each axis and an origin at its
    // centre, reach is about 17.3, so an infinite query gets 18.3 and a query of 5 stays 5.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    btScalar reach = 0;
    // The three bits of corner pick low or high per axis: 5 is high x, low y, high z.
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 c((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(),
                          (corner & 4) ? hi.z() : lo.z());
        reach = std::max(reach, (c - bt::ToBt(origin)).length());
    }
    return std::min<btScalar>(maxDistance, reach + 1);
}

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    // Replaces Bullet's group and mask test, so layers are judged in addSingleResult alone.
    // Objects without contact response are dropped before the costly shape test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex, which tells
        // which collider of the body was hit; -1 stands for no child information.
        ColliderRecord* c = PhysicsWorld::Impl::ColliderAt(
            r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the unchanged fraction makes Bullet go on as if this hit had not happened, so
        // a trigger or an off-mask collider cannot hide one behind it. Of two equal fractions the
        // first reported stays.
        if (!c || c->trigger || !OnMask(*c, m_LayerMask) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_Hit = c;
        // Despite the field's name, Bullet gives a sweep's hit point in world space, so it needs
        // no transform, unlike the normal below.
        m_Point = r.m_hitPointLocal;
        m_Normal = normalInWorldSpace
                       ? r.m_hitNormalLocal
                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
    int m_LayerMask = 0;
    ColliderRecord* m_Hit = nullptr;
    btVector3 m_Point, m_Normal;
};

struct RayCallback final : btCollisionWorld::RayResultCallback {
    // Lets every object through Bullet's own filter; the mask is applied per hit, when the exact
    // collider is known. Triggers are kept, unlike in a sweep.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRecord* c = PhysicsWorld::Impl::ColliderAt(
            r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c || !OnMask(*c, m_LayerMask))
            return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Bullet may report a collider more than once; keep its nearest hit.
        auto it = std::find_if(m_Hits.begin(), m_Hits.end(), [c](const Hit& h) { return h.collider == c; });
        if (it == m_Hits.end())
            m_Hits.push_back(Hit{c, r.m_hitFraction, normal});
        else if (r.m_hitFraction < it->fraction)
            *it = Hit{c, r.m_hitFraction, normal};
        return m_closestHitFraction; // stays 1: every hit along the ray is wanted
    }
    // The normal is already in world space; the fraction becomes a distance only in RaycastAll.
    struct Hit {
        ColliderRecord* collider;
        btScalar fraction;
        btVector3 normal;
    };
    int m_LayerMask = 0;
    std::vector<Hit> m_Hits;
};

// The nearest hit on the mask. Objects that cannot hold a collider on the mask are refused before
// their shapes are tested; a compound body's members are sorted out per hit.
struct ClosestRayCallback final : btCollisionWorld::RayResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The user index says which record type the user pointer holds, so it has to be read
        // before the cast.
        switch (static_cast<RecordKind>(o->getUserIndex())) {
        case RecordKind::Collider:
            return OnMask(*static_cast<const ColliderRecord*>(o->getUserPointer()), m_LayerMask);
        case RecordKind::Body: {
            // Members of a compound may sit on different layers, so it passes here and
            // addSingleResult decides. A body with a single shape is judged by that shape's owner,
            // and one without an owner is refused.
            const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
            if (b->compound)
                return true;
            return !b->shapeOwners.empty() && b->shapeOwners[0] && OnMask(*b->shapeOwners[0], m_LayerMask);
        }
        case RecordKind::None:
            break;
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRecord* c = PhysicsWorld::Impl::ColliderAt(
            r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c || !OnMask(*c, m_LayerMask))
            return m_closestHitFraction;
        // Equal distances go to the earlier registered collider, as RaycastAll orders them.
        if (m_Hit &&
            (r.m_hitFraction > m_Fraction || (r.m_hitFraction == m_Fraction && c->serial > m_Hit->serial)))
            return m_closestHitFraction;
        // The true fraction is kept apart from m_closestHitFraction, which is nudged upwards below
        // and would falsify the distance. If serial 7 hits at 0.25 and serial 3 then hits at 0.25
        // too, the second still gets reported and replaces the first; serial 9 at 0.25 would be
        // turned away.
        m_Fraction = r.m_hitFraction;
        m_Hit = c;
        // Bullet reports only hits nearer than this: just past the best, so a tie still comes in.
        m_closestHitFraction = std::nextafter(m_Fraction, btScalar(2));
        m_Normal = normalInWorldSpace
                       ? r.m_hitNormalLocal
                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
    int m_LayerMask = 0;
    ColliderRecord* m_Hit = nullptr;
    btScalar m_Fraction = 1;
    btVector3 m_Normal;
};

RaycastHit MakeHit(const ColliderRecord& c, const Vector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.Collider = c.collider;
    hit.Rigidbody = c.body ? c.body->rb : nullptr;
    hit.Point = point;
    const Vector3 n = bt::ToVec(normal);
    // A zero normal is passed on as it is, because normalizing it would divide by zero and give
    // NaN.
    hit.Normal = glm::dot(n, n) > 0 ? glm::normalize(n) : n;
    hit.Distance = distance;
    return hit;
}

} // namespace

// m_Previous takes the old g_Current before the body overwrites it, which makes nested worlds act
// as a stack.
PhysicsWorld::PhysicsWorld() : m_Impl(std::make_unique<Impl>(*this)), m_Previous(g_Current) {
    g_Current = this;
    g_WarnedNoWorld = false;
}

PhysicsWorld::~PhysicsWorld() {
    // The engine may already be gone during shutdown, hence TryCurrent. Leaving the engine comes
    // first, so it no longer has this system registered when the Impl goes away.
    if (Engine* engine = Engine::TryCurrent())
        engine->RemoveSystem(this);
    // Torn down before g_Current changes, so code run by the teardown still finds the same current
    // world.
    m_Impl.reset();
    if (g_Current == this)
        g_Current = m_Previous;
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_Current;
}

void PhysicsWorld::WarnNoWorld(const char* what) {
    if (g_WarnedNoWorld)
        return;
    // One flag serves all callers: only the first call made without a world is named in the log.
    g_WarnedNoWorld = true;
    Log::Warning(std::string("Physics: no PhysicsWorld exists; ") + what + " does nothing");
}

void PhysicsWorld::PhysicsStep(float dt) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0))
        return;
    m_Impl->Step(dt);
}

Vector3 PhysicsWorld::Gravity() const {
    return bt::ToVec(m_Impl->world->getGravity());
}

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                           RaycastHit& hit, const Quaternion& orientation, float maxDistance, int layerMask) {
    Vector3 unit;
    if (!ShapeUtil::IsFinite(center) || !ShapeUtil::IsFinite(halfExtents)) {
        Log::Warning("Physics.BoxCast: center or size is not a number");
        return false;
    }
    if (!QueryArguments("BoxCast", direction, maxDistance, unit))
        return false;
    // Has to precede QueryLength, which reads the broadphase bounds: a collider not yet brought up
    // to date could lie beyond a segment cut to the old bounds.
    m_Impl->PrepareQuery();
    const btScalar length = QueryLength(*m_Impl->broadphase, center, maxDistance);
    // Negative half extents count as their size.
    const Vector3 half = glm::abs(halfExtents);
    btBoxShape box(bt::ToBt(half));
    // A near-zero margin keeps the swept box's corners sharp, so hit distances are exact.
    box.setMargin(std::min(kSweepMargin, ShapeUtil::Margin(std::min({half.x, half.y, half.z}))));
    // Both ends share one rotation, so the box only slides and does not turn on the way. The
    // orientation is normalized because Bullet expects a unit quaternion.
    const btQuaternion q = bt::ToBt(glm::normalize(orientation));
    const btTransform from(q, bt::ToBt(center));
    const btTransform to(q, bt::ToBt(center + unit * length));
    SweepCallback cb;
    cb.m_LayerMask = layerMask;
    m_Impl->world->convexSweepTest(&box, from, to, cb, 0);
    // On a miss hit is left untouched.
    if (!cb.m_Hit)
        return false;
    // As unit has length 1, fraction times length is the distance travelled by the box's centre:
    // 0.25 of a segment of 8 is 2.
    hit = MakeHit(*cb.m_Hit, bt::ToVec(cb.m_Point), cb.m_Normal, cb.m_closestHitFraction * length);
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask) {
    Vector3 unit;
    if (!ShapeUtil::IsFinite(origin)) {
        Log::Warning("Physics.Raycast: origin is not a number");
        return false;
    }
    if (!QueryArguments("Raycast", direction, maxDistance, unit))
        return false;
    m_Impl->PrepareQuery();
    const btScalar length = QueryLength(*m_Impl->broadphase, origin, maxDistance);
    const btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + unit * length);
    ClosestRayCallback cb;
    cb.m_LayerMask = layerMask;
    m_Impl->world->rayTest(from, to, cb);
    if (!cb.m_Hit)
        return false;
    // Taken from m_Fraction, not from the nudged m_closestHitFraction. The hit point is then
    // computed along the ray, as Bullet's ray result carries no point.
    const float distance = cb.m_Fraction * length;
    hit = MakeHit(*cb.m_Hit, origin + unit * distance, cb.m_Normal, distance);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask) {
    Vector3 unit;
    if (!ShapeUtil::IsFinite(origin)) {
        Log::Warning("Physics.RaycastAll: origin is not a number");
        return {};
    }
    if (!QueryArguments("RaycastAll", direction, maxDistance, unit))
        return {};
    m_Impl->PrepareQuery();
    const btScalar length = QueryLength(*m_Impl->broadphase, origin, maxDistance);
    const btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + unit * length);
    RayCallback cb;
    cb.m_LayerMask = layerMask;
    m_Impl->world->rayTest(from, to, cb);
    // Nearest first; equal distances in registration order, so results repeat run to run.
    std::sort(cb.m_Hits.begin(), cb.m_Hits.end(), [](const RayCallback::Hit& a, const RayCallback::Hit& b) {
        // Fractions are compared exactly, without a tolerance, since a tolerance would break the
        // consistent ordering std::sort requires.
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial < b.collider->serial;
    });
    std::vector<RaycastHit> hits;
    hits.reserve(cb.m_Hits.size());
    for (const auto& h : cb.m_Hits)
        hits.push_back(
            MakeHit(*h.collider, origin + unit * (h.fraction * length), h.normal, h.fraction * length));
    return hits;
}

std::vector<Collider*> PhysicsWorld::TriggerOverlaps(const Collider& trigger) {
    // A serial is looked up in this world's contacts, so a collider without a record or from
    // another world gets an empty list. The record's trigger flag decides, not the collider's own.
    if (!trigger.m_Record || trigger.m_World != this || !trigger.m_Record->trigger)
        return {};
    return m_Impl->contacts.OverlapsOf(trigger.m_Record->serial, *m_Impl);
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be 0-31, got " + std::to_string(layer1) +
                   " and " + std::to_string(layer2));
        return;
    }
    // An unchanged setting returns early and spares the requeue of everything.
    if (GetIgnoreLayerCollision(layer1, layer2) == ignore)
        return;
    // A set bit means the two layers collide. The matrix is kept symmetric, so both rows change
    // together: ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5. For equal layers both
    // statements touch the same bit.
    uint32_t* m = m_Impl->m_LayerMatrix;
    if (ignore) {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    } else {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    }
    // Recomputed from all rows, so the flag drops back to false once the last ignored pair is
    // restored.
    m_Impl->m_LayersFiltered = std::any_of(m, m + 32, [](uint32_t row) { return row != ~0u; });
    // Comes last, so that requeued objects meet the new matrix and flag.
    m_Impl->RequeueAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    // Layers out of range count as not ignored, here without an error.
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32)
        return false;
    return !m_Impl->LayersCollide(layer1, layer2);
}

int PhysicsWorld::PairsInLastStep() const {
    return m_Impl->m_PairsInLastStep;
}

void PhysicsWorld::SyncTransforms() {
    // The first flush settles changes already queued before transforms are read; the second
    // applies what that reading may have queued, so later queries see it.
    m_Impl->Flush();
    m_Impl->SyncFromTransforms(0);
    m_Impl->Flush();
}

} // namespace pz
