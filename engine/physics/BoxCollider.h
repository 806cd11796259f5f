#pragma once

#include "engine/physics/Collider.h"

namespace pz {

// A box collider; Size is in the object's local units (1 x 1 x 1 by default).
class BoxCollider final : public Collider {
public:
    Vector3 Size() const { return m_Size; }
    // Negative components are made positive with a warning.
    void SetSize(const Vector3& size);

private:
    btCollisionShape* CreateShape(const Vector3& absScale) const override;
    Bounds ShapeBounds(const Vector3& origin, const Quaternion& rotation,
                       const Vector3& absScale) const override;
    float Volume(const Vector3& absScale) const override;

    Vector3 m_Size{1, 1, 1};
};

} // namespace pz
