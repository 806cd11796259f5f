#pragma once

#include "engine/core/Math.h"

namespace pz {

// A half-line: origin plus a unit direction.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace pz
