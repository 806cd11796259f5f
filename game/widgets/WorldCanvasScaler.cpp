/*
 * Records a panel's authored size once at creation, then recomputes its width from the screen's
 * ratio on every update, leaving the height as authored.
 */
#include "game/widgets/WorldCanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace pz {

void WorldCanvasScaler::OnCreate() {
    m_Panel = RectTransform::Of(&GetTransform());
    RectTransform* panel = m_Panel.Get();
    if (!panel || panel->SizeDelta().y <= 0.0f) {
        Log::Warning("WorldCanvasScaler on " + GetGameObject().Name() + " has no sized rectangle to scale");
        m_Panel.Reset();
        return;
    }
    // Must be read before the first Refresh, which overwrites the panel's size.
    m_OriginalSize = panel->SizeDelta();
    m_DefaultScreenRatio = m_OriginalSize.x / m_OriginalSize.y;
    Refresh();
}

void WorldCanvasScaler::Refresh() {
    RectTransform* panel = m_Panel.Get();
    if (!panel || m_DefaultScreenRatio <= 0.0f)
        return;
    m_CurrentScreenRatio = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    // This equals screen ratio times authored height: 1600x900 on a 2:1 screen becomes 1800x900.
    const Vector2 size(m_CurrentScreenRatio * m_OriginalSize.x / m_DefaultScreenRatio, m_OriginalSize.y);
    if (panel->SizeDelta() != size)
        panel->SetSizeDelta(size);
}

} // namespace pz
