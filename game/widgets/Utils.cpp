/*
 * Computes angles, distances and crossings from the arguments alone, with no state kept between
 * calls. The angle functions convert between atan2's convention, counter-clockwise from +X, and
 * degree headings, or undo a wrap past half a turn. The segment and ray functions solve for a
 * parameter along a line, then turn it into a point.
 */
#include "game/widgets/Utils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace pz {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;
} // namespace

float Utils::GetAngleToPosition(const Vector2& source, const Vector2& target) {
    // Taking off 90 moves atan2's zero from +X to +Y. The result is not wrapped: it runs from -270
    // to 90, and equal points give -90.
    return std::atan2(target.y - source.y, target.x - source.x) * kRadToDeg - 90.0f;
}

float Utils::GetAngleToPosition(const Vector3& source, const Vector3& target) {
    return 90.0f - std::atan2(target.z - source.z, target.x - source.x) * kRadToDeg;
}

Vector3 Utils::GetNormalizedVectorFromAngle(float headingAngle) {
    const float r = (90.0f - headingAngle) * kDegToRad;
    return {std::cos(r), 0.0f, std::sin(r)};
}

float Utils::AdjustAngle(const Transform& transform, float angle) {
    const float yaw = transform.EulerAngles().y;
    // One turn at most is applied: with yaw 10, angle 350 is 340 ahead and becomes -10.
    if (angle - yaw > 180.0f)
        angle -= 360.0f;
    if (angle - yaw < -180.0f)
        angle += 360.0f;
    return angle;
}

float Utils::AngleDelta(float source, float target) {
    float delta = target - source;
    if (delta > 180.0f)
        delta -= 360.0f;
    if (delta < -180.0f)
        delta += 360.0f;
    return delta;
}

float Utils::FindDistanceToSegment(const Vector2& pt, const Vector2& p1, const Vector2& p2,
                                   Vector2& closest) {
    const Vector2 d = p2 - p1;
    const float lengthSquared = glm::dot(d, d);
    // Without this exit a segment of no length would divide zero by zero below.
    if (lengthSquared == 0.0f) {
        closest = p1;
        return glm::length(pt - p1);
    }
    const float t = std::clamp(glm::dot(pt - p1, d) / lengthSquared, 0.0f, 1.0f);
    closest = p1 + d * t;
    return glm::length(pt - closest);
}

bool Utils::RayIntersection(const Vector2& aStart, const Vector2& aDirection, const Vector2& bStart,
                            const Vector2& bDirection, float maxLength, Vector2& intersection) {
    const float den = aDirection.y * bDirection.x - aDirection.x * bDirection.y;
    // Parallel directions get -1, so they leave through the same branch as a hit behind the start.
    const float t = den == 0.0f
                        ? -1.0f
                        : ((bStart.y - aStart.y) * bDirection.x - (bStart.x - aStart.x) * bDirection.y) / den;
    // Written as a negation so that a NaN t is refused too.
    if (!(t >= 0.0f)) {
        intersection = Vector2(0.0f);
        return false;
    }
    intersection = aStart + aDirection * t;
    return t <= maxLength;
}

bool Utils::LineSegmentIntersection(const Vector2& l1p1, const Vector2& l1p2, const Vector2& l2p1,
                                    const Vector2& l2p2, Vector2& intersection) {
    const Vector2 d = l1p2 - l1p1;
    const Vector2 e = l2p2 - l2p1;
    const float den = d.x * e.y - d.y * e.x;
    intersection = Vector2(0.0f);
    if (den == 0.0f)
        return false;
    // u and v are fractions along the first and second segment, ends included: (0,0)-(4,0) and
    // (1,-1)-(1,1) give u 0.25, v 0.5 and the point (1,0).
    const float u = ((l1p1.y - l2p1.y) * e.x - (l1p1.x - l2p1.x) * e.y) / den;
    const float v = (d.x * (l1p1.y - l2p1.y) - d.y * (l1p1.x - l2p1.x)) / den;
    if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
        return false;
    intersection = l1p1 + d * u;
    return true;
}

} // namespace pz
