/*
 * Changes the axis, rebuilding through ShapeChanged, and scales radius and length; length 2 under
 * an axis scale of 3 gives half-height 3.
 */
#include "engine/physics/AxialCollider.h"

#include "engine/physics/internal/ShapeUtil.h"

namespace pz {

void AxialCollider::SetAxis(Direction direction) {
    m_Direction = direction;
    ShapeChanged();
}

float AxialCollider::ScaledRadius(const Vector3& absScale) const {
    return m_Radius * ShapeUtil::MaxAcross(absScale, AxisIndex());
}

float AxialCollider::ScaledHalfHeight(const Vector3& absScale) const {
    return m_Height * absScale[AxisIndex()] * 0.5f;
}

} // namespace pz
