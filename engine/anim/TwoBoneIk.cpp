#include "engine/anim/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

namespace pz {

namespace {
// A unit vector perpendicular to axis (unit), as close to hint as can be.
Vector3 Perpendicular(const Vector3& axis, const Vector3& hint) {
    Vector3 side = hint - axis * glm::dot(hint, axis);
    if (glm::length(side) < 1e-5f) {
        // The hint lies along the axis: any perpendicular will do, taken from the world's axes.
        const Vector3 other = std::abs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
        side = other - axis * glm::dot(other, axis);
    }
    return glm::normalize(side);
}
} // namespace

TwoBonePose SolveTwoBone(const Vector3& root, const Vector3& target, float upper, float lower,
                         const Vector3& bendHint) {
    TwoBonePose pose;
    const Vector3 toTarget = target - root;
    const float distance = glm::length(toTarget);
    Vector3 axis;
    if (distance < 1e-6f) {
        // Nothing to point at: fold the limb along the bend's side, the end as near the root as
        // the bones allow.
        const Vector3 hint = glm::length(bendHint) > 1e-6f ? glm::normalize(bendHint) : Vector3(0, 1, 0);
        axis = Perpendicular(hint, Vector3(0, 0, 1));
    } else {
        axis = toTarget / distance;
    }
    const float longest = upper + lower;
    const float shortest = std::abs(upper - lower);
    const float reach = std::clamp(distance, shortest, longest);
    pose.Reached = distance <= longest + 1e-5f && distance >= shortest - 1e-5f;
    pose.End = root + axis * reach;
    // Law of cosines: the joint's distance along the axis and off it.
    const float along =
        reach > 1e-6f ? (upper * upper - lower * lower + reach * reach) / (2.0f * reach) : 0.0f;
    const float off = std::sqrt(std::max(0.0f, upper * upper - along * along));
    pose.Joint = root + axis * along + Perpendicular(axis, bendHint) * off;
    return pose;
}

} // namespace pz
