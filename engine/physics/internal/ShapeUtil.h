#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

// Small helpers shared by the collider shapes. Internal to engine/physics.
namespace pz::ShapeUtil {

inline constexpr float Pi = 3.14159265358979f;

inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bullet's collision margin for a shape whose thinnest half-dimension is `thinnest`: the usual
// 0.04, less for small shapes so the margin never swallows them.
inline float Margin(float thinnest) {
    return std::clamp(thinnest * 0.2f, 0.0f, 0.04f);
}

inline float MaxComponent(const Vector3& v) {
    return std::max({v.x, v.y, v.z});
}

// The largest scale across an axis: what scales a round shape's radius.
inline float MaxAcross(const Vector3& absScale, int axis) {
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis)
            across = std::max(across, absScale[i]);
    return across;
}

// Unit vector of an axis index 0, 1, 2.
inline Vector3 Axis(int axis) {
    Vector3 a(0);
    a[axis] = 1;
    return a;
}

} // namespace pz::ShapeUtil
