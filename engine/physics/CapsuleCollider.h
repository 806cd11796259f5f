#pragma once

#include "engine/physics/Collider.h"

namespace pz {

// A capsule collider along one local axis. Height is the full length including both caps; a
// height below twice the radius makes a sphere.
class CapsuleCollider final : public Collider {
public:
    enum class Direction { X, Y, Z };

    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);
    Direction Axis() const { return m_Direction; }
    void SetAxis(Direction direction);

private:
    // Scaled radius and half the distance between the cap centres.
    void Scaled(const Vector3& absScale, float& radius, float& halfSegment) const;
    btCollisionShape* CreateShape(const Vector3& absScale) const override;
    Bounds ShapeBounds(const Vector3& origin, const Quaternion& rotation,
                       const Vector3& absScale) const override;
    float Volume(const Vector3& absScale) const override;

    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    Direction m_Direction = Direction::Y;
};

} // namespace pz
