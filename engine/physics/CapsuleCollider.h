#pragma once

#include "engine/physics/AxialCollider.h"

namespace pz {

// A capsule collider along one local axis. Height is the full length including both caps; a
// height below twice the radius makes a sphere.
class CapsuleCollider final : public AxialCollider {
private:
    // Scaled radius and half the distance between the cap centres.
    void Scaled(const Vector3& absScale, float& radius, float& halfSegment) const;
    btCollisionShape* CreateShape(const Vector3& absScale) const override;
    Bounds ShapeBounds(const Vector3& origin, const Quaternion& rotation,
                       const Vector3& absScale) const override;
    float Volume(const Vector3& absScale) const override;
};

} // namespace pz
