/*
 * Builds a capsule's Bullet shape, world bounds and volume from one pair of numbers, the scaled
 * radius and half the straight segment between the cap centres. Scaled computes that pair for all
 * three.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/physics/internal/ShapeUtil.h"

namespace pz {

void CapsuleCollider::Scaled(const Vector3& absScale, float& radius, float& halfSegment) const {
    radius = ScaledRadius(absScale);
    // The height includes both caps. Height 2 and radius 0.5 leave a half segment of 0.5; a height
    // below twice the radius clamps to 0, giving a sphere.
    halfSegment = std::max(0.0f, ScaledHalfHeight(absScale) - radius);
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& absScale) const {
    float radius = 0, halfSegment = 0;
    Scaled(absScale, radius, halfSegment);
    switch (Axis()) {
    case Direction::X:
        // Bullet takes the segment length without the caps.
        return new btCapsuleShapeX(radius, halfSegment * 2);
    case Direction::Z:
        return new btCapsuleShapeZ(radius, halfSegment * 2);
    case Direction::Y:
        break;
    }
    return new btCapsuleShape(radius, halfSegment * 2);
}

Bounds CapsuleCollider::ShapeBounds(const Vector3& origin, const Quaternion& rotation,
                                    const Vector3& absScale) const {
    float radius = 0, halfSegment = 0;
    Scaled(absScale, radius, halfSegment);
    const Vector3 axis = rotation * ShapeUtil::Axis(AxisIndex());
    // The segment's reach along each world axis, widened by the radius.
    return Bounds{origin, glm::abs(axis) * halfSegment + Vector3(radius)};
}

float CapsuleCollider::Volume(const Vector3& absScale) const {
    float r = 0, halfSegment = 0;
    Scaled(absScale, r, halfSegment);
    return ShapeUtil::Pi * r * r * (2 * halfSegment + 4.0f / 3.0f * r);
}

} // namespace pz
