#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/physics/internal/ShapeUtil.h"

namespace pz {

void CapsuleCollider::SetRadius(float radius) {
    SetLength(radius, m_Radius, "radius");
}

void CapsuleCollider::SetHeight(float height) {
    SetLength(height, m_Height, "height");
}

void CapsuleCollider::SetAxis(Direction direction) {
    m_Direction = direction;
    ShapeChanged();
}

void CapsuleCollider::Scaled(const Vector3& absScale, float& radius, float& halfSegment) const {
    const int axis = static_cast<int>(m_Direction);
    radius = m_Radius * ShapeUtil::MaxAcross(absScale, axis);
    halfSegment = std::max(0.0f, m_Height * absScale[axis] * 0.5f - radius);
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& absScale) const {
    float radius = 0, halfSegment = 0;
    Scaled(absScale, radius, halfSegment);
    switch (m_Direction) {
    case Direction::X:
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
    const Vector3 axis = rotation * ShapeUtil::Axis(static_cast<int>(m_Direction));
    return Bounds{origin, glm::abs(axis) * halfSegment + Vector3(radius)};
}

float CapsuleCollider::Volume(const Vector3& absScale) const {
    float r = 0, halfSegment = 0;
    Scaled(absScale, r, halfSegment);
    return ShapeUtil::Pi * r * r * (2 * halfSegment + 4.0f / 3.0f * r);
}

} // namespace pz
