#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

namespace pz {

RectTransform* RectTransform::ParentRect() const {
    return dynamic_cast<RectTransform*>(Parent());
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent)
        return {0, 0};
    const Rect pr = parent->GetRect();
    const Vector2 a = m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot;
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::SyncLayout() const {
    const Vector2 reference = AnchorReference();
    auto* self = const_cast<RectTransform*>(this);
    if (!m_Placed) {
        m_Placed = true;
        m_LastParent = Parent();
        m_LastReference = reference;
        // A fresh element that nobody has placed yet sits on its anchors.
        const Vector3 p = LocalPosition();
        if (p.x == 0 && p.y == 0 && reference != Vector2(0, 0))
            self->SetLocalPosition({reference.x, reference.y, p.z});
        return;
    }
    if (Parent() != m_LastParent) {
        // Reparenting already placed the transform; only the reference changes.
        m_LastParent = Parent();
        m_LastReference = reference;
        return;
    }
    if (reference != m_LastReference) {
        Vector3 p = LocalPosition();
        p.x += reference.x - m_LastReference.x;
        p.y += reference.y - m_LastReference.y;
        m_LastReference = reference;
        self->SetLocalPosition(p);
    }
}

void RectTransform::SyncChain() const {
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r; r = r->ParentRect())
        chain.push_back(r);
    if (Canvas* canvas = chain.back()->GetGameObject().GetComponent<Canvas>())
        canvas->ApplyScreen();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->SyncLayout();
}

void RectTransform::Reanchor(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot) {
    SyncChain();
    const Vector3 p = LocalPosition();
    const Vector2 anchored = Vector2(p.x, p.y) - m_LastReference;
    m_AnchorMin = anchorMin;
    m_AnchorMax = anchorMax;
    m_Pivot = pivot;
    m_LastReference = AnchorReference();
    SetLocalPosition({m_LastReference.x + anchored.x, m_LastReference.y + anchored.y, p.z});
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    Reanchor(v, m_AnchorMax, m_Pivot);
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    Reanchor(m_AnchorMin, v, m_Pivot);
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    Reanchor(min, max, m_Pivot);
}
void RectTransform::SetPivot(const Vector2& v) {
    Reanchor(m_AnchorMin, m_AnchorMax, v);
}

Vector2 RectTransform::AnchoredPosition() const {
    SyncChain();
    const Vector3 p = LocalPosition();
    return Vector2(p.x, p.y) - m_LastReference;
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    SyncChain();
    const Vector3 p = LocalPosition();
    SetLocalPosition({m_LastReference.x + position.x, m_LastReference.y + position.y, p.z});
}

void RectTransform::SetSizeDelta(const Vector2& s) {
    m_SizeDelta = s;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->Size()[i] : 0.0f;
    m_SizeDelta[i] = size - parentSize * (m_AnchorMax[i] - m_AnchorMin[i]);
}

Vector2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    if (!parent)
        return m_SizeDelta;
    return parent->Size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
}

Rect RectTransform::GetRect() const {
    const Vector2 size = Size();
    return Rect{-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncChain();
    const Rect r = GetRect();
    const Matrix4 m = LocalToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Rect RectTransform::GetWorldRect() const {
    const auto c = GetWorldCorners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector3& v : c) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::GetScreenCorners(std::array<Vector2, 4>& out) const {
    const auto world = GetWorldCorners();
    const Canvas* canvas = GetCanvas();
    const bool projected = canvas && canvas->GetRenderMode() == Canvas::RenderMode::WorldSpace;
    for (size_t i = 0; i < 4; ++i) {
        if (!projected)
            out[i] = Vector2(world[i].x, world[i].y);
        else if (!UI::ProjectToScreen(world[i], out[i]))
            return false;
    }
    return true;
}

Rect RectTransform::GetScreenRect() const {
    std::array<Vector2, 4> c;
    if (!GetScreenCorners(c))
        return Rect{};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector2& v : c) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = this; t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>())
            root = c;
    return root;
}

} // namespace pz
