#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class Image;
class Slider;

// A bar made of segments filled one after the other; a segment that fills lights its star
// through the star's animator. The value glides towards its target in real time. Main thread.
class CompositeMeter final : public Component {
public:
    // One segment: its bar, the star it lights and the animator bool that lights it.
    struct MeterComponent {
        Ref<Slider> meter;
        Ref<Image> star;
        std::string trigger;
        // The segment's share of the whole bar: its slider's maximum (0 without a slider).
        float max() const;
    };

    // Editor values.
    std::vector<MeterComponent> m_Meters;
    float m_Speed = 4.0f; // how fast the value glides: 1 / seconds to arrive

    // Segment i spans thresholds[i - 1] to thresholds[i] (the first from 0); thresholds beyond
    // the segments are ignored, segments beyond the thresholds keep their maximum.
    void SetMaxSegmentValues(const std::vector<float>& thresholds);
    // Glides towards value from now on.
    void SetTarget(float value);
    // Jumps to value and lays the segments out at once.
    void SetValue(float value);
    // Turns every segment's star off again.
    void ResetStars();

    float Value() const { return m_Value; }
    float TargetValue() const { return m_TargetValue; }

protected:
    void Update() override; // glides and lays out

private:
    void LayOut();

    float m_Value = 0.0f;
    float m_TargetValue = 0.0f;
    float m_LerpTimestamp = 0.0f;
};

} // namespace pz
