#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace pz {

class Collider;
class Rigidbody;

// One hit of a ray or sweep query.
struct RaycastHit {
    pz::Collider* Collider = nullptr;
    pz::Rigidbody* Rigidbody = nullptr; // the collider's body; null for a static collider
    Vector3 Point{0, 0, 0};             // world position of the hit on the collider's surface
    Vector3 Normal{0, 0, 0};            // surface normal at the hit, unit length
    float Distance = 0;                 // along the query direction from its origin
};

// Queries and layer settings of the current physics world. With no world they log once and find
// nothing. Queries see the positions of the last physics step, of objects added since, and of
// colliders moved before the first query of the current frame or physics step; call
// SyncTransforms() after moving colliders to make later queries in the same frame see them.
class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Sweeps a box from center along direction; fills hit with the first non-trigger collider on
    // layerMask that it meets. A collider the box already touches at the start is hit at distance
    // 0 when the sweep moves into it and ignored when the sweep moves away from it.
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        RaycastHit& hit, const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    // The nearest collider on layerMask the ray enters (triggers included), as RaycastAll's first
    // hit; false when there is none. Objects off the mask are left out before their shapes are
    // tested, and the ray shortens at each hit, so a query on a layer of few colliders costs
    // what those colliders cost, and allocates nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    // Every collider on layerMask the ray enters (triggers included), one hit per collider,
    // nearest first. A collider the ray starts inside is not hit.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
    // Colliders currently overlapping a trigger collider, in the order they entered.
    static std::vector<Collider*> TriggerOverlaps(const Collider& trigger);

    // Layer collision matrix of the current world (all pairs collide by default).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Pushes every transform change to the physics world now.
    static void SyncTransforms();
};

} // namespace pz
