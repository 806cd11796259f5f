#pragma once

#include "engine/physics/Collider.h"

namespace pz {

// A sphere collider; the radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    float Radius() const { return m_Radius; }
    // A negative radius is made positive with a warning.
    void SetRadius(float radius);

private:
    float ScaledRadius(const Vector3& absScale) const;
    btCollisionShape* CreateShape(const Vector3& absScale) const override;
    Bounds ShapeBounds(const Vector3& origin, const Quaternion& rotation,
                       const Vector3& absScale) const override;
    float Volume(const Vector3& absScale) const override;

    float m_Radius = 0.5f;
};

} // namespace pz
