#pragma once

#include "engine/core/Math.h"

namespace pz {

class Transform;

// Angle and segment geometry for swipes, taps and headings. Angles are in degrees; the 3D
// functions work in the horizontal X-Z plane with 0 along +Z and 90 along +X.
class Utils {
public:
    // 0 straight up the screen, 90 to the left.
    static float GetAngleToPosition(const Vector2& source, const Vector2& target);
    // Heading in the X-Z plane.
    static float GetAngleToPosition(const Vector3& source, const Vector3& target);
    // The unit vector of a heading (the inverse of the 3D GetAngleToPosition).
    static Vector3 GetNormalizedVectorFromAngle(float headingAngle);
    // angle shifted by a turn either way so that it lies within 180 of the transform's yaw.
    static float AdjustAngle(const Transform& transform, float angle);
    // The shortest signed turn from source to target, in (-180, 180].
    static float AngleDelta(float source, float target);
    // Distance from pt to the segment p1-p2, with the nearest point of the segment.
    static float FindDistanceToSegment(const Vector2& pt, const Vector2& p1, const Vector2& p2,
                                       Vector2& closest);
    // Where ray a meets the line through b: false (and (0, 0)) behind a's start; otherwise the
    // point, and whether it lies within maxLength direction-lengths of a's start. Parallel rays
    // never meet: false, (0, 0).
    static bool RayIntersection(const Vector2& aStart, const Vector2& aDirection, const Vector2& bStart,
                                const Vector2& bDirection, float maxLength, Vector2& intersection);
    // Where two segments cross; false (and (0, 0)) when they do not, or are parallel.
    static bool LineSegmentIntersection(const Vector2& l1p1, const Vector2& l1p2, const Vector2& l2p1,
                                        const Vector2& l2p2, Vector2& intersection);
};

} // namespace pz
