#include "engine/render/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pz {

// In the camera's basis (right u, up v, forward w) a point q is seen at the tangent u/w across
// and v/w up, measured from a camera at p. Keeping it between the frame's tangents lo..hi is
// linear in p: (q_u - p_u) >= lo (q_w - p_w) and (q_u - p_u) <= hi (q_w - p_w). Over all points
// that leaves p_u - lo p_w <= min(q_u - lo q_w) and p_u - hi p_w >= max(q_u - hi q_w), which
// both hold for every p_w up to the point where the two lines meet: the closest camera. Each
// axis gives its own limit; the nearer one binds, and the other axis has room to spare, shared
// out by the anchor.
std::optional<Vector3> CameraFraming::Fit(const Request& r, const std::vector<Vector3>& points) {
    if (points.empty() || !(r.aspect > 0.0f) || !(r.frame.width > 0.0f) || !(r.frame.height > 0.0f) ||
        !(r.fieldOfView >= 1.0f && r.fieldOfView <= 179.0f))
        return std::nullopt;
    const float tanV = std::tan(r.fieldOfView * 0.5f * Math::Deg2Rad);
    const float tanH = tanV * r.aspect;
    // The frame's edges as tangents of the view: the screen runs -tan..+tan across.
    const float left = (2.0f * r.frame.x - 1.0f) * tanH;
    const float right = (2.0f * (r.frame.x + r.frame.width) - 1.0f) * tanH;
    const float bottom = (2.0f * r.frame.y - 1.0f) * tanV;
    const float top = (2.0f * (r.frame.y + r.frame.height) - 1.0f) * tanV;

    const Vector3 axisU = r.rotation * Vector3(1, 0, 0);
    const Vector3 axisV = r.rotation * Vector3(0, 1, 0);
    const Vector3 axisW = r.rotation * Vector3(0, 0, 1);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float minLeft = kInf, maxRight = -kInf, minBottom = kInf, maxTop = -kInf;
    for (const Vector3& q : points) {
        const float u = glm::dot(q, axisU), v = glm::dot(q, axisV), w = glm::dot(q, axisW);
        minLeft = std::min(minLeft, u - left * w);
        maxRight = std::max(maxRight, u - right * w);
        minBottom = std::min(minBottom, v - bottom * w);
        maxTop = std::max(maxTop, v - top * w);
    }
    const float depth =
        std::min((minLeft - maxRight) / (right - left), (minBottom - maxTop) / (top - bottom));
    // At that depth p_u may lie anywhere from maxRight + right*w to minLeft + left*w: the low end
    // puts the points against the frame's right edge, the high end against its left.
    const float uLow = maxRight + right * depth, uHigh = minLeft + left * depth;
    const float vLow = maxTop + top * depth, vHigh = minBottom + bottom * depth;
    const float u = uHigh + (uLow - uHigh) * std::clamp(r.horizontalAnchor, 0.0f, 1.0f);
    float v = vHigh + (vLow - vHigh) * std::clamp(r.verticalAnchor, 0.0f, 1.0f);
    // Height is depth * W.y + v * V.y (the aim has no roll, so the right axis is level); with the
    // camera upright V.y > 0 and v maps onto a height band, which the fit then overrides.
    if (axisV.y > 1e-4f) {
        const float base = depth * axisW.y;
        v = std::clamp(v, (r.minHeight - base) / axisV.y,
                       std::max((r.minHeight - base) / axisV.y, (r.maxHeight - base) / axisV.y));
        v = std::clamp(v, std::min(vLow, vHigh), std::max(vLow, vHigh));
    }
    return axisU * u + axisV * v + axisW * depth;
}

Vector2 CameraFraming::LensShift(const Request& r, const std::vector<Vector3>& points,
                                 const Vector3& position) {
    if (!(r.frame.height > 0.0f) || !(r.fieldOfView >= 1.0f && r.fieldOfView <= 179.0f))
        return Vector2(0.0f);
    const float tanV = std::tan(r.fieldOfView * 0.5f * Math::Deg2Rad);
    const Vector3 axisV = r.rotation * Vector3(0, 1, 0);
    const Vector3 axisW = r.rotation * Vector3(0, 0, 1);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Where the points are seen up the screen, in half-screens from its centre.
    float low = kInf, high = -kInf;
    for (const Vector3& q : points) {
        const Vector3 d = q - position;
        const float w = glm::dot(d, axisW);
        if (!(w > 1e-6f))
            continue;
        const float y = glm::dot(d, axisV) / (w * tanV);
        low = std::min(low, y);
        high = std::max(high, y);
    }
    if (!(low <= high))
        return Vector2(0.0f);
    const float bottom = 2.0f * r.frame.y - 1.0f, top = 2.0f * (r.frame.y + r.frame.height) - 1.0f;
    const float spare = (top - bottom) - (high - low);
    // Points taller than the frame stay centred on it: the fit, not the lens, decides what shows.
    const float placed =
        spare > 0.0f ? bottom + spare * std::clamp(r.lensAnchor, 0.0f, 1.0f) : bottom + spare * 0.5f;
    return Vector2(0.0f, placed - low);
}

} // namespace pz
