/*
 * Builds curves from keys and evaluates them as piecewise cubics. The named shapes and the key
 * list all insert through AddKey, which keeps m_Keys sorted by time, and Evaluate depends on that
 * order for its end checks and its binary search.
 */
#include "game/widgets/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace pz {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys)
        AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two ends at the same time would divide by zero, so the slope falls back to 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}};
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // After keys of the same time, so a key list given in order keeps its order.
    const auto at = std::upper_bound(m_Keys.begin(), m_Keys.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    m_Keys.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_Keys.empty())
        return 0.0f;
    // NaN compares false with every key, so without this test the search below would return end()
    // and be dereferenced.
    if (std::isnan(time) || time <= m_Keys.front().time)
        return m_Keys.front().value;
    if (time >= m_Keys.back().time)
        return m_Keys.back().value;

    // Time now lies strictly between the first and last key, so both next and next - 1 are valid.
    const auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (dt <= 0.0f)
        return b.value;
    // An infinite tangent marks a step, as editors store stepped keys.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent))
        return a.value;

    // s runs from 0 to 1 while tangents are slopes per unit of time, hence the dt factors.
    // Linear(0, 0, 2, 10) at time 1 has s = 0.5 and slope 5; the tangent terms 1.25 and -1.25
    // cancel and leave 5.
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace pz
