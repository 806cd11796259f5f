#include "game/flow/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace pz {

void SafeArea::OnCreate() {
    if (!Panel)
        Panel = Ref<RectTransform>(dynamic_cast<RectTransform*>(&GetTransform()));
    if (!Panel)
        Log::Warning("SafeArea on '" + GetGameObject().Name() + "' has no rectangle transform to fit");
    Refresh();
}

Rect SafeArea::Fit(const Rect& r, float maxAspect) {
    if (maxAspect <= 0.0f || r.height <= 0.0f || r.width <= r.height * maxAspect)
        return r;
    // With a 1000 x 500 area and maxAspect 1.5, the width becomes 750 and x moves right by 125.
    const float width = r.height * maxAspect;
    return Rect{r.x + (r.width - width) * 0.5f, r.y, width, r.height};
}

void SafeArea::Refresh() {
    const Rect r = Screen::SafeArea();
    if (r != LastSafeArea || Screen::Width() != m_LastWidth || Screen::Height() != m_LastHeight)
        ApplySafeArea(r);
}

void SafeArea::ApplySafeArea(const Rect& r) {
    LastSafeArea = r;
    m_LastWidth = Screen::Width();
    m_LastHeight = Screen::Height();
    ++m_ApplyCount;
    // Applied by its builder on an object not yet active (before OnCreate): the fit must land on
    // the panel now, or the unchanged area is never applied again.
    if (!Panel)
        Panel = Ref<RectTransform>(dynamic_cast<RectTransform*>(&GetTransform()));
    RectTransform* panel = Panel.Get();
    if (!panel)
        return;
    const Rect a = Fit(r, m_MaxAspect);
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    panel->SetAnchors({a.x / w, a.y / h}, {(a.x + a.width) / w, (a.y + a.height) / h});
}

} // namespace pz
