#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace pz {

// A text label laid out in its element's rectangle, vertically centred. On a world-space canvas
// it is drawn at its world position, projected by the renderer. A text wider or taller than its
// rectangle is drawn at a smaller size, just enough for its widest line and all its lines to
// fit: no label runs past its frame, whatever text it is given.
class Text final : public Graphic {
public:
    enum class Alignment { Left, Center, Right };

    const std::string& GetText() const { return m_Text; }
    // UTF-8; "\n" breaks lines.
    void SetText(std::string text) { m_Text = std::move(text); }
    // In canvas units (pixels at scale factor 1).
    float FontSize() const { return m_FontSize; }
    // Values <= 0 are refused with a warning.
    void SetFontSize(float size);
    Alignment GetAlignment() const { return m_Alignment; }
    void SetAlignment(Alignment alignment) { m_Alignment = alignment; }

    // The size the text needs at its font size, in canvas units (UI::MeasureText).
    Vector2 PreferredSize() const;
    // The size it is drawn at: FontSize(), or less when the text is wider or taller than its
    // rectangle.
    float FittedFontSize() const;

private:
    std::string m_Text;
    float m_FontSize = 32.0f;
    Alignment m_Alignment = Alignment::Center;
};

} // namespace pz
