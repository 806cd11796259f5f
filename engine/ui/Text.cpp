/*
 * Validates a label's font size and measures its text through the measure that UI currently uses.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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

} // namespace pz
