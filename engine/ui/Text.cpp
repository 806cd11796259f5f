#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace pz {

void Text::SetFontSize(float size) {
    // The negated comparison also rejects NaN; the previous size stays.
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
    const Vector2 room = rect->Size();
    const Vector2 needed = PreferredSize();
    float size = m_FontSize;
    // The lines' height is linear in the size: one step brings them within the frame's height.
    if (room.y > 0.0f && needed.y > room.y)
        size = m_FontSize * room.y / needed.y;
    if (!(room.x > 0.0f) || !(needed.x * size / m_FontSize > room.x))
        return size;
    // The width is close to linear in the size; a second pass takes up any rounding.
    size = m_FontSize * room.x / needed.x;
    for (int pass = 0; pass < 4 && UI::MeasureText(m_Text, size).x > room.x; ++pass)
        size *= 0.97f;
    return size;
}

} // namespace pz
