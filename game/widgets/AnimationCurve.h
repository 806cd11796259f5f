#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace pz {

// One key of an AnimationCurve: a value at a time with the slopes on either side of it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope arriving at the key
    float outTangent = 0.0f; // slope leaving the key
};

// A value over time as an editor's curve widget stores it: keys joined by cubic Hermite
// segments. Outside its keys it holds the first or last value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The same value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    // Inserts a key, keeping the keys sorted by time.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    std::size_t Length() const { return m_Keys.size(); }

    // The curve's value at time; 0 for a curve without keys.
    float Evaluate(float time) const;
    // Time of the last key; 0 without keys.
    float Duration() const { return m_Keys.empty() ? 0.0f : m_Keys.back().time; }

private:
    std::vector<Keyframe> m_Keys;
};

} // namespace pz
