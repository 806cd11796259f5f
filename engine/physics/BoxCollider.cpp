/*
 * Validates a box's size and derives its Bullet shape, world bounds and volume. The three derived
 * results multiply the stored size by the absolute scale passed in, so they agree with one
 * another.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/ShapeUtil.h"

namespace pz {

void BoxCollider::SetSize(const Vector3& size) {
    // A size that is not finite leaves the old one in place and skips ShapeChanged.
    if (!ShapeUtil::IsFinite(size)) {
        WarnBadParameter("size is not finite");
        return;
    }
    if (size.x < 0 || size.y < 0 || size.z < 0)
        WarnBadParameter("size is negative");
    m_Size = glm::abs(size);
    ShapeChanged();
}

btCollisionShape* BoxCollider::CreateShape(const Vector3& absScale) const {
    const Vector3 half = m_Size * absScale * 0.5f;
    auto* box = new btBoxShape(bt::ToBt(half));
    // Bullet keeps the margin inside the box; it must not exceed the thinnest half-extent.
    box->setMargin(ShapeUtil::Margin(std::min({half.x, half.y, half.z})));
    return box;
}

Bounds BoxCollider::ShapeBounds(const Vector3& origin, const Quaternion& rotation,
                                const Vector3& absScale) const {
    const glm::mat3 r = glm::mat3_cast(rotation);
    const Vector3 half = m_Size * absScale * 0.5f;
    Vector3 extents(0);
    // Each rotated axis adds its absolute reach. A unit cube turned 45 degrees about Z gets 0.354
    // + 0.354 = 0.707 in x and y.
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(r[axis]) * half[axis];
    return Bounds{origin, extents};
}

float BoxCollider::Volume(const Vector3& absScale) const {
    const Vector3 s = m_Size * absScale;
    return s.x * s.y * s.z;
}

} // namespace pz
