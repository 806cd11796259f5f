/*
 * Turns the pointer into timestamped samples of the current touch and tests the configured swipes
 * against them. A press starts a fresh list, a held pointer adds a sample whenever it has moved,
 * and the lift ends the list. Update tests swipes through Raise, which hands the shared samples to
 * Evaluate.
 */
#include "game/gameplay/controls/SwipeDetector.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace pz {

Event<std::string> SwipeDetector::OnSwipe;

namespace {
// Samples closer than this (squared pixels) are merged into one segment, so jitter of a resting
// finger cannot turn the direction.
constexpr float kMinSegmentSquared = 100.0f;

float DistanceSquared(const Vector2& a, const Vector2& b) {
    const Vector2 d = b - a;
    return glm::dot(d, d);
}
} // namespace

bool SwipeDetector::SwipeData::Evaluate(const std::vector<TouchStamp>& data, float time) const {
    if (data.empty())
        return false;
    // A window of 60 to 120 gives centre 90 and half-width 30.
    const float centre = (angle.x + angle.y) * 0.5f;
    const float halfWidth = std::abs(angle.y - centre);
    size_t i = data.size() - 1;
    const Vector2 newest = data[i].position;
    Vector2 source = newest;
    Vector2 target = newest;
    for (;;) {
        while (DistanceSquared(source, target) < kMinSegmentSquared) {
            // Source and target start equal, so at least one step back is taken and a lone sample
            // fails here. Testing i first also keeps the unsigned index from wrapping below zero.
            if (i == 0 || time - data[i].timeStamp > maxTime)
                return false;
            --i;
            source = data[i].position;
        }
        // atan2 gives 180 for leftward travel, and subtracting 90 makes that 90. The result runs
        // from -270 to 90, hence the wrapping below: centre 135 against direction -225 differs by
        // 360, which becomes 0.
        const float direction = std::atan2(target.y - source.y, target.x - source.x) * Math::Rad2Deg - 90.0f;
        float d = centre - direction;
        if (d > 180.0f)
            d -= 360.0f;
        if (d < -180.0f)
            d += 360.0f;
        if (std::abs(d) > halfWidth)
            return false;
        if (std::sqrt(DistanceSquared(source, newest)) >= minDistance)
            return true;
        target = source;
    }
}

void SwipeDetector::Raise(bool release, float time) const {
    for (const SwipeData& swipe : m_Swipes)
        if (swipe.release == release && swipe.Evaluate(m_Input, time))
            OnSwipe.Raise(swipe.id);
}

void SwipeDetector::Update() {
    const Vector2 position = Input::PointerPosition();
    const float now = static_cast<float>(Time::RealTime());
    if (Input::GetPointerDown()) {
        m_Input.clear();
        Stamp(position, now);
    } else if (Input::GetPointer()) {
        if (m_Input.empty()) {
            Stamp(position, now);
        } else {
            if (m_Input.back().position != position)
                Stamp(position, now);
            Raise(false, now);
        }
    } else if (!m_Input.empty()) {
        // The release test needs the samples, so it must come before the clear.
        Raise(true, now);
        m_Input.clear();
    }
}

} // namespace pz
