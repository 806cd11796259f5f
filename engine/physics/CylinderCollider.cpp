/*
 * Builds a cylinder along the chosen local axis and works out its world bounds and volume. All
 * three overrides take their sizes from Scaled, so the shape, the box and the mass share agree on
 * radius and half height.
 */
#include "engine/physics/CylinderCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCylinderShape.h>

#include "engine/physics/internal/ShapeUtil.h"

namespace pz {

void CylinderCollider::Scaled(const Vector3& absScale, float& radius, float& halfHeight) const {
    radius = ScaledRadius(absScale);
    halfHeight = ScaledHalfHeight(absScale);
}

btCollisionShape* CylinderCollider::CreateShape(const Vector3& absScale) const {
    float radius = 0, halfHeight = 0;
    Scaled(absScale, radius, halfHeight);
    btCylinderShape* shape = nullptr;
    // Bullet has one class per axis and takes half extents in x, y, z order, so the half height
    // must sit in the slot of the cylinder's own axis.
    switch (Axis()) {
    case Direction::X:
        shape = new btCylinderShapeX(btVector3(halfHeight, radius, radius));
        break;
    case Direction::Y:
        shape = new btCylinderShape(btVector3(radius, halfHeight, radius));
        break;
    case Direction::Z:
        shape = new btCylinderShapeZ(btVector3(radius, radius, halfHeight));
        break;
    }
    shape->setMargin(ShapeUtil::Margin(std::min(radius, halfHeight)));
    return shape;
}

Bounds CylinderCollider::ShapeBounds(const Vector3& origin, const Quaternion& rotation,
                                     const Vector3& absScale) const {
    float radius = 0, halfHeight = 0;
    Scaled(absScale, radius, halfHeight);
    const Vector3 a = rotation * ShapeUtil::Axis(AxisIndex());
    Vector3 extents;
    for (int i = 0; i < 3; ++i)
        extents[i] = halfHeight * std::abs(a[i]) + radius * std::sqrt(std::max(0.0f, 1 - a[i] * a[i]));
    return Bounds{origin, extents};
}

float CylinderCollider::Volume(const Vector3& absScale) const {
    float r = 0, halfHeight = 0;
    Scaled(absScale, r, halfHeight);
    return ShapeUtil::Pi * r * r * 2 * halfHeight;
}

} // namespace pz
