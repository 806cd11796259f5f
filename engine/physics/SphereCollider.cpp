/*
 * Supplies a sphere's Bullet shape, bounds and volume, all from one scaled radius so that they
 * agree.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/internal/ShapeUtil.h"

namespace pz {

void SphereCollider::SetRadius(float radius) {
    SetLength(radius, m_Radius, "radius");
}

// Radius 0.5 at scale (1, 3, 2) gives 1.5.
float SphereCollider::ScaledRadius(const Vector3& absScale) const {
    return m_Radius * ShapeUtil::MaxComponent(absScale);
}

// Ownership of the new shape passes to the caller.
btCollisionShape* SphereCollider::CreateShape(const Vector3& absScale) const {
    return new btSphereShape(ScaledRadius(absScale));
}

Bounds SphereCollider::ShapeBounds(const Vector3& origin, const Quaternion&, const Vector3& absScale) const {
    // Rotation is ignored, as a sphere looks the same from every side.
    return Bounds{origin, Vector3(ScaledRadius(absScale))};
}

float SphereCollider::Volume(const Vector3& absScale) const {
    const float r = ScaledRadius(absScale);
    return 4.0f / 3.0f * ShapeUtil::Pi * r * r * r;
}

} // namespace pz
