/*
 * Converts between Euler angles, directions and quaternions, and offers small scalar helpers for
 * blending, stepping and comparing angles. Nothing here keeps state. Euler and EulerAngles rely on
 * the same order, y * x * z, so a change to one has to be matched in the other.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace pz::Math {

Quaternion Euler(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * Deg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(d.y * Deg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(d.z * Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0)
        a += 360.0f;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added, so this
    // second check keeps the result below 360.
    if (a >= 360.0f)
        a -= 360.0f;
    return a;
}

Vector3 EulerAngles(const Quaternion& q) {
    // Decomposes R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin gives a pitch within [-90, 90], so some inputs come back as an equivalent triple:
    // Euler(100, 0, 0) reads as about (80, 180, 180).
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of pitch, cos(x) is so small that both atan2 calls would work on
    // near-zero values.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f)
        return Quaternion(1, 0, 0, 0);
    const Vector3 z = forward / len;
    Vector3 x = glm::cross(up, z);
    // The cross product vanishes when forward is parallel to up. World y then serves as the
    // reference, or world x if forward itself is close to vertical.
    if (glm::length(x) < 1e-6f)
        x = glm::cross(std::abs(z.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), z);
    x = glm::normalize(x);
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion FromUp(const Vector3& dir) {
    const Vector3 up(0, 1, 0);
    const float d = glm::dot(up, dir);
    if (d > 0.9999f)
        return Quaternion(1, 0, 0, 0);
    // For a direction straight down the cross product below has no usable length; a half turn
    // about x gives a valid answer.
    if (d < -0.9999f)
        return glm::angleAxis(glm::pi<float>(), Vector3(1, 0, 0));
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(up, dir)));
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Also works for a falling range: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta)
        return target;
    // A negative maxDelta moves away from the target.
    return current + (target > current ? maxDelta : -maxDelta);
}
float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    // From 350 to 10 the difference is -340, which becomes 20. Exactly -180 becomes 180, so a half
    // turn has one sign.
    if (d <= -180.0f)
        d += 360.0f;
    return d;
}

} // namespace pz::Math
