#pragma once

#include "engine/core/Math.h"

namespace pz {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 Center{0, 0, 0};
    Vector3 Extents{0, 0, 0}; // half the size along each axis

    Vector3 Min() const { return Center - Extents; }
    Vector3 Max() const { return Center + Extents; }
    Vector3 Size() const { return Extents * 2.0f; }

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
    }
};

} // namespace pz
