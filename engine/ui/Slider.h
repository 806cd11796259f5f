#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace pz {

class RectTransform;

// A bar showing a value between a minimum and a maximum. The fill rectangle's anchors span the
// filled part of its parent along the slider's direction; a handle, if any, sits at the value.
class Slider final : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const { return m_Value; }
    // Clamps to [min, max] (rounding with whole numbers); raises OnValueChanged when it changes.
    void SetValue(float value);
    // The same without raising OnValueChanged.
    void SetValueWithoutNotify(float value);
    float MinValue() const { return m_MinValue; }
    // Re-clamps the value, which may raise OnValueChanged.
    void SetMinValue(float value);
    float MaxValue() const { return m_MaxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool value);
    // The value as a fraction of [min, max]; 0 when min equals max.
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    Direction GetDirection() const { return m_Direction; }
    void SetDirection(Direction direction);
    // True for the directions that run towards the lower values of their axis.
    bool IsReversed() const;

    RectTransform* FillRect() const { return m_FillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return m_HandleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    // Raised with the new value when it changes through SetValue or a range change.
    UIEvent<float> OnValueChanged;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();

    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    float m_Value = 0.0f;
    bool m_WholeNumbers = false;
    Direction m_Direction = Direction::LeftToRight;
    Ref<RectTransform> m_FillRect;
    Ref<RectTransform> m_HandleRect;
};

} // namespace pz
