#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace pz {

// The convex hull of a point cloud given in the object's local space (offset by Center).
// Without points the collider has no shape and is left out of the world.
class ConvexHullCollider final : public Collider {
public:
    const std::vector<Vector3>& Points() const { return m_Points; }
    // Points that are not finite are refused with a warning.
    void SetPoints(std::vector<Vector3> points);

private:
    btCollisionShape* CreateShape(const Vector3& absScale) const override;
    Bounds ShapeBounds(const Vector3& origin, const Quaternion& rotation,
                       const Vector3& absScale) const override;
    float Volume(const Vector3& absScale) const override;

    std::vector<Vector3> m_Points;
};

} // namespace pz
