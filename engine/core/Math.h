#pragma once

// Shared math types: +y is up, angles in degrees unless a name says radians.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pz {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

namespace Math {
inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees, each in [0, 360), inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);
// Rotation whose forward (+z) is `forward` and whose up (+y) leans towards `up`; identity for a
// zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
// Rotation taking +y onto the unit direction `dir` (a segment stretched between two points).
Quaternion FromUp(const Vector3& dir);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// Smallest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
} // namespace Math

} // namespace pz
