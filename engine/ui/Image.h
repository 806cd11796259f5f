#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace pz {

// A coloured rectangle, optionally showing a named procedural sprite, partly filled. A fill
// amount of 1 draws the whole rectangle.
class Image final : public Graphic {
public:
    enum class FillMethod { Horizontal, Radial360 };

    // Empty: a plain rectangle.
    const std::string& Sprite() const { return m_Sprite; }
    void SetSprite(std::string name) { m_Sprite = std::move(name); }
    // Horizontal fills from the left; radial fills clockwise from the top.
    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod method) { m_FillMethod = method; }
    float FillAmount() const { return m_FillAmount; }
    // Clamped to [0, 1]; a non-finite value leaves the fill unchanged.
    void SetFillAmount(float amount);
    float CornerRadius() const { return m_CornerRadius; }
    void SetCornerRadius(float pixels) { m_CornerRadius = pixels; }

private:
    std::string m_Sprite;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    float m_FillAmount = 1.0f;
    float m_CornerRadius = 0.0f;
};

} // namespace pz
