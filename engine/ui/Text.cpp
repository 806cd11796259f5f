#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace pz {

void Text::SetFontSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) {
        Log::Warning("Text '" + GetGameObject().Name() + "': font size must be positive");
        return;
    }
    m_FontSize = size;
}

Vector2 Text::PreferredSize() const {
    return UI::MeasureText(m_Text, m_FontSize);
}

float Text::FittedFontSize() const {
    const RectTransform* rect = GetRectTransform();
    if (!rect || m_Text.empty())
        return m_FontSize;
    const float room = rect->Size().x;
    const float needed = PreferredSize().x;
    if (!(room > 0.0f) || !(needed > room))
        return m_FontSize;
    // The measure is close to linear in the size; a second pass takes up any rounding.
    float size = m_FontSize * room / needed;
    for (int pass = 0; pass < 4 && UI::MeasureText(m_Text, size).x > room; ++pass)
        size *= 0.97f;
    return size;
}

} // namespace pz
