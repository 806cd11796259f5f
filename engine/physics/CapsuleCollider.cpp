#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/physics/internal/ShapeUtil.h"

namespace pz {

void CapsuleCollider::SetRadius(float radius) {
    if (!ShapeUtil::IsFinite(radius)) {
        WarnBadParameter("radius is not finite");
        return;
    }
    if (radius < 0)
        WarnBadParameter("radius is negative");
    m_Radius = std::abs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!ShapeUtil::IsFinite(height)) {
        WarnBadParameter("height is not finite");
        return;
    }
    if (height < 0)
        WarnBadParameter("height is negative");
    m_Height = std::abs(height);
    ShapeChanged();
}

void CapsuleCollider::SetAxis(Direction direction) {
    m_Direction = direction;
    ShapeChanged();
}

void CapsuleCollider::Scaled(const Vector3& absScale, float& radius, float& halfSegment) const {
    const int axis = static_cast<int>(m_Direction);
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis)
            across = std::max(across, absScale[i]);
    radius = m_Radius * across;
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
