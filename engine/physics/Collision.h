#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace pz {

class Collider;
class Rigidbody;

// One point of a contact, seen from the receiving side.
struct ContactPoint {
    Vector3 Point{0, 0, 0};  // world position, on the other collider's surface
    Vector3 Normal{0, 0, 0}; // unit, pointing from the other collider towards the receiving one
    float Separation = 0;    // negative while the two overlap
};

// A collision report as the receiving object sees it. The pointers are valid during the call only.
struct Collision {
    pz::Collider* Collider = nullptr;     // the other collider
    pz::Rigidbody* Rigidbody = nullptr;   // the other collider's body; null for a static collider
    pz::Collider* ThisCollider = nullptr; // the receiving side's collider
    std::vector<ContactPoint> Contacts;
    Vector3 Normal{0, 0, 0};           // average contact normal, towards the receiving side
    Vector3 RelativeVelocity{0, 0, 0}; // other body's velocity minus the receiving body's, before the step
};

} // namespace pz
