/*
 * Pours one value into a row of sliders, first to last. SetTarget starts a glide that Update
 * advances each frame, while SetValue jumps; both paths end in LayOut, which fills the sliders and
 * lights stars. Only ResetStars puts the stars out again.
 */
#include "game/hud/CompositeMeter.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace pz {

namespace {
Animator* StarAnimator(const CompositeMeter::MeterComponent& segment) {
    const Image* star = segment.star.Get();
    return star && !segment.trigger.empty() ? star->GetComponent<Animator>() : nullptr;
}
} // namespace

float CompositeMeter::MeterComponent::max() const {
    const Slider* slider = meter.Get();
    return slider ? slider->MaxValue() : 0.0f;
}

void CompositeMeter::SetMaxSegmentValues(const std::vector<float>& thresholds) {
    const size_t count = std::min(thresholds.size(), m_Meters.size());
    for (size_t i = 0; i < count; ++i)
        if (Slider* slider = m_Meters[i].meter.Get())
            slider->SetMaxValue(i == 0 ? thresholds[0] : thresholds[i] - thresholds[i - 1]);
}

void CompositeMeter::SetTarget(float value) {
    m_TargetValue = value;
    m_LerpTimestamp = static_cast<float>(Time::RealTime());
}

void CompositeMeter::SetValue(float value) {
    // Setting both keeps the next Update from gliding away from the new value.
    m_Value = m_TargetValue = value;
    LayOut();
}

void CompositeMeter::ResetStars() {
    for (const MeterComponent& segment : m_Meters)
        if (Animator* animator = StarAnimator(segment))
            animator->SetBool(segment.trigger, false);
}

void CompositeMeter::Update() {
    const float elapsed = static_cast<float>(Time::RealTime()) - m_LerpTimestamp;
    // The factor applies to the current value, not the starting one, so the glide runs ahead of a
    // linear one. It reaches 1 after 1 / m_Speed seconds, 0.25 at speed 4, and lands exactly on
    // the target.
    m_Value = Math::Lerp(m_Value, m_TargetValue, std::clamp(elapsed * m_Speed, 0.0f, 1.0f));
    LayOut();
}

void CompositeMeter::LayOut() {
    float rest = m_Value;
    for (const MeterComponent& segment : m_Meters) {
        Slider* slider = segment.meter.Get();
        const float max = segment.max();
        // With maxima 100, 150 and 250, a value of 180 lays out as 100, 80 and 0. A segment
        // without a slider has maximum 0 and takes nothing.
        if (rest >= max) {
            // Compares the old slider value before it is overwritten, so the star is triggered
            // only on the update that fills the segment.
            if (slider && slider->Value() < max)
                if (Animator* animator = StarAnimator(segment))
                    animator->SetBool(segment.trigger, true);
            if (slider)
                slider->SetValue(max);
            rest -= max;
        } else {
            if (slider)
                slider->SetValue(rest);
            rest = 0.0f;
        }
    }
}

} // namespace pz
