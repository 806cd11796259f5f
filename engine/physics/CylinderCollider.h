#pragma once

#include "engine/physics/AxialCollider.h"

namespace pz {

// A cylinder collider along one local axis; Height is its full length.
class CylinderCollider final : public AxialCollider {
private:
    void Scaled(const Vector3& absScale, float& radius, float& halfHeight) const;
    btCollisionShape* CreateShape(const Vector3& absScale) const override;
    Bounds ShapeBounds(const Vector3& origin, const Quaternion& rotation,
                       const Vector3& absScale) const override;
    float Volume(const Vector3& absScale) const override;
};

} // namespace pz
