#pragma once

#include "engine/physics/Collider.h"

namespace pz {

// Base of the round colliders laid along one local axis (capsule, cylinder): a radius, a full
// length and the axis.
class AxialCollider : public Collider {
public:
    enum class Direction { X, Y, Z };

    float Radius() const { return m_Radius; }
    void SetRadius(float radius) { SetLength(radius, m_Radius, "radius"); }
    float Height() const { return m_Height; }
    void SetHeight(float height) { SetLength(height, m_Height, "height"); }
    Direction Axis() const { return m_Direction; }
    void SetAxis(Direction direction);

protected:
    AxialCollider() = default;
    int AxisIndex() const { return static_cast<int>(m_Direction); }
    // The radius under the object's scale: the largest scale across the axis.
    float ScaledRadius(const Vector3& absScale) const;
    // Half the length under the object's scale along the axis.
    float ScaledHalfHeight(const Vector3& absScale) const;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    Direction m_Direction = Direction::Y;
};

} // namespace pz
