/*
 * Holds a value inside a range and mirrors it into the anchors of the fill and handle rectangles.
 * Value, range and rounding changes all go through Set, which clamps, stores, moves the visuals
 * and then notifies; direction and rectangle changes only move the visuals.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace pz {

float Slider::Clamp(float value) const {
    if (m_WholeNumbers)
        value = std::round(value);
    // std::clamp requires low <= high, so the bounds are ordered first; a range may be set with
    // its minimum above its maximum.
    return std::clamp(value, std::min(m_MinValue, m_MaxValue), std::max(m_MinValue, m_MaxValue));
}

void Slider::Set(float value, bool notify) {
    // NaN would survive the clamp and never compare equal to the stored value, so each later call
    // would count as a change.
    if (std::isnan(value))
        return;
    const float v = Clamp(value);
    const bool changed = v != m_Value;
    m_Value = v;
    // The anchors move before listeners run, so a listener sees visuals that match the value.
    UpdateVisuals();
    if (changed && notify)
        OnValueChanged.Invoke(v);
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float value) {
    m_MinValue = value;
    Set(m_Value, true);
}

void Slider::SetMaxValue(float value) {
    m_MaxValue = value;
    Set(m_Value, true);
}

void Slider::SetWholeNumbers(bool value) {
    m_WholeNumbers = value;
    Set(m_Value, true);
}

float Slider::NormalizedValue() const {
    if (m_MinValue == m_MaxValue)
        return 0.0f;
    return Math::InverseLerp(m_MinValue, m_MaxValue, m_Value);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Math::Lerp(m_MinValue, m_MaxValue, value));
}

void Slider::SetDirection(Direction direction) {
    m_Direction = direction;
    UpdateVisuals();
}

bool Slider::IsReversed() const {
    return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
}

void Slider::SetFillRect(RectTransform* rect) {
    m_FillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_HandleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = (m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft) ? 0 : 1;
    const float n = NormalizedValue();
    if (RectTransform* fill = m_FillRect.Get()) {
        Vector2 min = fill->AnchorMin();
        Vector2 max = fill->AnchorMax();
        // With n = 0.25, a reversed fill spans 0.75 to 1 and a forward one 0 to 0.25.
        min[axis] = IsReversed() ? 1.0f - n : 0.0f;
        max[axis] = IsReversed() ? 1.0f : n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = m_HandleRect.Get()) {
        Vector2 min = handle->AnchorMin();
        Vector2 max = handle->AnchorMax();
        min[axis] = max[axis] = IsReversed() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

} // namespace pz
