/*
 * Animates a bar whose main part and trail may reach a new value at different times. Set stores
 * the target, and Update moves the trail towards it, lays out trail and overlay, then runs the
 * fade, which depends on whether the trail has arrived. The slider is written by Set directly, or
 * by FadeIn when both trail and overlay exist. LayOut uses m_TempMeter unchecked and relies on the
 * test in Update.
 */
#include "game/hud/Meter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace pz::ui {

void Meter::Show(bool display) {
    GetGameObject().SetActive(display);
}

void Meter::SetInitialValues(float value, float maxValue) {
    // With trail and target equal there is no change left to animate.
    m_TempHP = m_TargetValue = value;
    m_FadeInTimer = 0.0f;
    if (Slider* slider = m_Meter.Get()) {
        slider->SetMaxValue(maxValue);
        slider->SetMinValue(0.0f);
        slider->SetValue(value);
    }
}

void Meter::Set(float value) {
    m_TargetValue = value;
    // The overlay is driven by the trail: without a trail it would never fade in, and the main
    // bar would never move.
    if (!m_FadeInMeter || !m_TempMeter)
        if (Slider* slider = m_Meter.Get())
            slider->SetValue(value);
}

void Meter::Update() {
    if (!m_TempMeter)
        return;
    const float dt = Time::DeltaTime();
    MoveTrail(dt);
    LayOut();
    FadeIn(dt);
}

void Meter::MoveTrail(float dt) {
    const float step = dt * m_TempMeterSpeed;
    if (!m_Reverse) {
        if (m_TempHP < m_TargetValue)
            m_TempHP = m_TargetValue;
        else if (m_TempHP > m_TargetValue)
            m_TempHP = std::max(m_TempHP - step, m_TargetValue);
    } else {
        if (m_TempHP > m_TargetValue) {
            if (const Slider* slider = m_Meter.Get())
                m_TempHP = slider->Value();
            else
                m_TempHP = m_TargetValue;
        } else if (m_TempHP < m_TargetValue) {
            // The clamp lands exactly on the target, which FadeIn's equality test needs.
            m_TempHP = std::min(m_TempHP + step, m_TargetValue);
        }
    }
}

void Meter::LayOut() {
    const Slider* slider = m_Meter.Get();
    const float max = slider ? slider->MaxValue() : 0.0f;
    const float fraction = max != 0.0f ? m_TempHP / max : 0.0f;
    const bool leftToRight = !slider || slider->GetDirection() == Slider::Direction::LeftToRight;
    // Any other direction pins the trail to the right edge: a fraction of 0.25 spans 0.75 to 1.
    const Vector2 anchorMin = leftToRight ? Vector2(0.0f, 0.0f) : Vector2(1.0f - fraction, 0.0f);
    const Vector2 anchorMax = leftToRight ? Vector2(fraction, 1.0f) : Vector2(1.0f, 1.0f);
    if (RectTransform* trail = m_TempMeter->GetRectTransform())
        trail->SetAnchors(anchorMin, anchorMax);
    // The overlay takes the trail's anchors so that it covers the same span.
    if (Image* overlay = m_FadeInMeter.Get())
        if (RectTransform* rect = overlay->GetRectTransform())
            rect->SetAnchors(anchorMin, anchorMax);
}

void Meter::FadeIn(float dt) {
    Image* overlay = m_FadeInMeter.Get();
    if (!overlay)
        return;
    // Resetting while the trail moves makes the delay count from its arrival.
    if (m_TempHP != m_TargetValue) {
        overlay->SetAlpha(0.0f);
        m_FadeInTimer = 0.0f;
        return;
    }
    m_FadeInTimer += dt;
    float alpha = overlay->GetColor().a;
    // The overlay's own alpha holds the progress: over 0.5 seconds, a 0.1 second frame adds 0.2. A
    // duration of 0 jumps to full and avoids the division.
    if (m_FadeInTimer >= m_FadeInDelay)
        alpha = m_FadeInDuration > 0.0f ? std::min(1.0f, alpha + dt / m_FadeInDuration) : 1.0f;
    overlay->SetAlpha(alpha);
    if (alpha >= 1.0f)
        if (Slider* slider = m_Meter.Get())
            slider->SetValue(m_TargetValue);
}

} // namespace pz::ui
