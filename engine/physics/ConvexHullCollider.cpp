/*
 * Turns a point cloud into a Bullet convex hull, with matching bounds and an approximate volume.
 * SetPoints replaces the cloud as a whole, and the three overrides each scale the stored points
 * afresh, so the cloud itself stays unscaled. An empty cloud gives no shape, a zero-size box and
 * zero volume.
 */
#include "engine/physics/ConvexHullCollider.h"

#include <algorithm>
#include <limits>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/ShapeUtil.h"

namespace pz {

void ConvexHullCollider::SetPoints(std::vector<Vector3> points) {
    // All points are checked before any is stored, so one bad point leaves the old hull intact.
    for (const Vector3& p : points)
        if (!ShapeUtil::IsFinite(p)) {
            WarnBadParameter("a hull point is not finite");
            return;
        }
    m_Points = std::move(points);
    ShapeChanged();
}

btCollisionShape* ConvexHullCollider::CreateShape(const Vector3& absScale) const {
    if (m_Points.empty())
        return nullptr;
    auto* hull = new btConvexHullShape();
    // The limits start inverted, so the first point sets both of them.
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vector3& p : m_Points) {
        const Vector3 s = p * absScale;
        // Passing false puts off the bounding box update, which recalcLocalAabb then does once for
        // all points.
        hull->addPoint(bt::ToBt(s), false);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    hull->recalcLocalAabb();
    // The hull's margin lies outside its points: keep it thin so props are not visibly inflated.
    const Vector3 half = (hi - lo) * 0.5f;
    hull->setMargin(std::min(0.005f, ShapeUtil::Margin(std::min({half.x, half.y, half.z}))));
    return hull;
}

Bounds ConvexHullCollider::ShapeBounds(const Vector3& origin, const Quaternion& rotation,
                                       const Vector3& absScale) const {
    if (m_Points.empty())
        return Bounds{origin, Vector3(0)};
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vector3& p : m_Points) {
        // Each point is rotated before the box is taken, which fits tighter than rotating a local
        // box.
        const Vector3 w = origin + rotation * (p * absScale);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds::FromMinMax(lo, hi);
}

float ConvexHullCollider::Volume(const Vector3& absScale) const {
    // The box around the points: close enough to share a body's mass among its colliders.
    if (m_Points.empty())
        return 0;
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vector3& p : m_Points) {
        lo = glm::min(lo, p * absScale);
        hi = glm::max(hi, p * absScale);
    }
    // Points spanning 2 x 1 x 3 at scale (1, 2, 1) give 2 * 2 * 3 = 12. A flat cloud gives 0.
    const Vector3 s = hi - lo;
    return s.x * s.y * s.z;
}

} // namespace pz
