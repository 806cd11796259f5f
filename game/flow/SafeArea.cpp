#include "game/flow/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace pz {

void SafeArea::OnCreate() {
    Panel = Ref<RectTransform>(dynamic_cast<RectTransform*>(&GetTransform()));
    if (!Panel)
        Log::Warning("SafeArea on '" + GetGameObject().Name() + "' has no rectangle transform to fit");
    Refresh();
}

void SafeArea::Refresh() {
    const Rect r = Screen::SafeArea();
    if (r != LastSafeArea)
        ApplySafeArea(r);
}

void SafeArea::ApplySafeArea(const Rect& r) {
    LastSafeArea = r;
    ++m_ApplyCount;
    RectTransform* panel = Panel.Get();
    if (!panel)
        return;
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    panel->SetAnchors({r.x / w, r.y / h}, {(r.x + r.width) / w, (r.y + r.height) / h});
}

} // namespace pz
