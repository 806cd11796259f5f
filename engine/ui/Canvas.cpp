#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace pz {
namespace {
std::vector<Ref<Canvas>> s_Canvases;
}

// Elements remember the canvas above them, so one that comes or goes makes them look again.
Canvas::Canvas() {
    RectTransform::InvalidateLayout();
}
Canvas::~Canvas() {
    RectTransform::InvalidateLayout();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    m_MatchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
}

void Canvas::SetScaleFactor(float scale) {
    if (!(scale > 0) || !std::isfinite(scale)) {
        Log::Warning("Canvas '" + GetGameObject().Name() + "': scale factor must be positive");
        return;
    }
    m_ScaleFactor = scale;
}

float Canvas::ScaleFactor() const {
    if (m_RenderMode == RenderMode::WorldSpace)
        return 1.0f;
    if (m_ReferenceResolution.x > 0 && m_ReferenceResolution.y > 0) {
        // Logarithmic blend: halfway between 2x wider and 2x taller is 1x, not 1.25x.
        const float w = std::log2(static_cast<float>(Screen::Width()) / m_ReferenceResolution.x);
        const float h = std::log2(static_cast<float>(Screen::Height()) / m_ReferenceResolution.y);
        // Expanding: the whole reference rectangle stays on screen whatever the window's shape.
        if (m_Expand)
            return std::exp2(std::min(w, h));
        return std::exp2(w + (h - w) * m_MatchWidthOrHeight);
    }
    return m_ScaleFactor;
}

RectTransform* Canvas::GetRectTransform() const {
    return RectTransform::Of(&GetTransform());
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>())
            return false;
    return true;
}

void Canvas::ApplyScreen() {
    if (m_Applying || m_RenderMode != RenderMode::ScreenSpaceOverlay || !IsRootCanvas())
        return;
    RectTransform* rt = GetRectTransform();
    if (!rt)
        return;
    // Every read of a rectangle applies the screen; the same screen and settings on an untouched
    // canvas transform would change nothing. A parent's placement is not tracked, so a canvas
    // under another transform is always placed afresh.
    if (AppliedNow(*rt) == m_Applied && !rt->Parent() && rt->Pivot() == Vector2(0.5f, 0.5f))
        return;
    // Setting the pivot reads the layout, which applies the screen again.
    m_Applying = true;
    const float s = ScaleFactor();
    const Vector2 size(static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s);
    if (rt->SizeDelta() != size)
        rt->SetSizeDelta(size);
    if (rt->Pivot() != Vector2(0.5f, 0.5f))
        rt->SetPivot({0.5f, 0.5f});
    const Vector3 centre(Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0.0f);
    if (rt->Position() != centre)
        rt->SetPosition(centre);
    if (rt->Rotation() != Quaternion(1, 0, 0, 0))
        rt->SetRotation(Quaternion(1, 0, 0, 0));
    if (rt->LocalScale() != Vector3(s, s, s))
        rt->SetLocalScale(Vector3(s, s, s));
    m_Applying = false;
    m_Applied = AppliedNow(*rt);
}

Canvas::Applied Canvas::AppliedNow(const RectTransform& rt) const {
    return Applied{Screen::Width(), Screen::Height(), m_ReferenceResolution, m_MatchWidthOrHeight,
                   m_ScaleFactor,   rt.ChangeCount(), rt.SizeDelta(),        true,
                   m_Expand};
}

void Canvas::OnEnable() {
    if (!GetRectTransform() && !m_WarnedNoRect) {
        m_WarnedNoRect = true;
        Log::Error("Canvas '" + GetGameObject().Name() + "' needs a RectTransform; it will not be drawn");
    }
    s_Canvases.emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(s_Canvases, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : s_Canvases) {
        Canvas* c = ref.Get();
        if (c && c->IsActiveAndEnabled() && !c->IsDestroying() && c->GetRectTransform() && c->IsRootCanvas())
            out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const bool aWorld = a->m_RenderMode == RenderMode::WorldSpace;
        const bool bWorld = b->m_RenderMode == RenderMode::WorldSpace;
        if (aWorld != bWorld)
            return aWorld;
        if (a->m_SortOrder != b->m_SortOrder)
            return a->m_SortOrder < b->m_SortOrder;
        return a->InstanceId() < b->InstanceId();
    });
    return out;
}

} // namespace pz
