/*
 * Computes element sizes lazily from the parent chain and keeps local positions in step with their
 * anchors. Refresh updates the remembered size, parent and canvas; a generation counter shared by
 * all elements makes each recompute on its next read after a change. SyncPlacement moves the
 * transform when its anchor reference has moved. SyncChain does both for the whole chain, after
 * the topmost canvas has fitted itself to the screen, and must come before anchored positions are
 * read or written.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

namespace pz {

namespace {
// Moves on whenever something a remembered size or canvas depends on may have changed.
uint64_t s_Generation = 1;
} // namespace

void RectTransform::InvalidateLayout() {
    ++s_Generation;
}

void RectTransform::Refresh() const {
    // The engine does not report reparenting, so each link of the chain is checked on the way up;
    // a link that changed makes every remembered value stale, below it and elsewhere.
    const Transform* parent = Parent();
    // The id is compared too, since a new parent may occupy the address of a destroyed one.
    if (parent != m_CachedParent || (parent && parent->InstanceId() != m_CachedParentId)) {
        m_CachedParent = parent;
        m_CachedParentId = parent ? parent->InstanceId() : 0;
        m_ParentRect = Of(parent);
        ++s_Generation;
    }
    // Parents go first: the size below is computed from theirs, and a change found higher up must
    // move the generation before it is compared here.
    if (m_ParentRect)
        m_ParentRect->Refresh();
    if (m_Generation == s_Generation) {
        // Destroy marks a canvas without telling anyone; from then on it no longer counts.
        if (!m_OwnCanvas || !m_OwnCanvas->IsDestroying())
            return;
        ++s_Generation;
    }
    m_Generation = s_Generation;
    m_OwnCanvas = GetGameObject().GetComponent<Canvas>();
    if (m_ParentRect) {
        // Parent width 800, anchors 0.25 to 0.75 and delta -20 give 800 * 0.5 - 20 = 380.
        m_Size = m_ParentRect->m_Size * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
        m_RectChain = m_ParentRect->m_RectChain;
        m_RootCanvas = m_ParentRect->m_RootCanvas ? m_ParentRect->m_RootCanvas : m_OwnCanvas;
    } else {
        m_Size = m_SizeDelta;
        // False under a plain transform. Reparenting above that goes unnoticed here, so GetCanvas
        // then walks the tree instead.
        m_RectChain = parent == nullptr;
        m_RootCanvas = m_OwnCanvas;
    }
}

Rect RectTransform::LocalRect() const {
    return Rect{-m_Pivot.x * m_Size.x, -m_Pivot.y * m_Size.y, m_Size.x, m_Size.y};
}

// The point in the parent's local space that anchored positions are measured from. In a parent 200
// wide with pivot 0.5, both anchors at x = 1 give -100 + 200 = 100.
Vector2 RectTransform::AnchorReference() const {
    if (!m_ParentRect)
        return {0, 0};
    const Rect pr = m_ParentRect->LocalRect();
    const Vector2 a = m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot;
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::SyncLayout() const {
    Refresh();
    SyncPlacement();
}

void RectTransform::SyncPlacement() const {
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
    // Shifting by the same amount keeps the anchored position: when the reference goes from 100 to
    // 150, x goes from 90 to 140, still 10 short of it.
    if (reference != m_LastReference) {
        Vector3 p = LocalPosition();
        p.x += reference.x - m_LastReference.x;
        p.y += reference.y - m_LastReference.y;
        m_LastReference = reference;
        self->SetLocalPosition(p);
    }
}

void RectTransform::SyncChain() const {
    Refresh();
    const RectTransform* top = this;
    while (top->m_ParentRect)
        top = top->m_ParentRect;
    // ApplyScreen may set the pivot, which leads back here through Reanchor; the canvas's
    // m_Applying flag stops the recursion.
    if (top->m_OwnCanvas) {
        top->m_OwnCanvas->ApplyScreen();
        Refresh(); // the screen may have resized the canvas
    }
    SyncUp();
}

void RectTransform::SyncUp() const {
    if (m_ParentRect)
        m_ParentRect->SyncUp();
    SyncPlacement();
}

void RectTransform::Reanchor(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot) {
    // Must run before the fields change, because the anchored position to keep is measured from
    // the old reference.
    SyncChain();
    const Vector3 p = LocalPosition();
    const Vector2 anchored = Vector2(p.x, p.y) - m_LastReference;
    if (anchorMin != m_AnchorMin || anchorMax != m_AnchorMax)
        InvalidateLayout(); // this size and every size below follow the anchors
    m_AnchorMin = anchorMin;
    m_AnchorMax = anchorMax;
    m_Pivot = pivot;
    Refresh();
    // Recorded now, so the next SyncPlacement sees no difference and does not shift the element a
    // second time.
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
    // Moving the generation for an equal value would make every element recompute for nothing.
    if (s == m_SizeDelta)
        return;
    m_SizeDelta = s;
    InvalidateLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Refresh();
    const float parentSize = m_ParentRect ? m_ParentRect->m_Size[i] : 0.0f;
    Vector2 delta = m_SizeDelta;
    // Refresh's size formula solved for the delta: parent 400, anchors 0 to 1 and a wanted size of
    // 300 give -100.
    delta[i] = size - parentSize * (m_AnchorMax[i] - m_AnchorMin[i]);
    SetSizeDelta(delta);
}

Vector2 RectTransform::Size() const {
    Refresh();
    return m_Size;
}

Rect RectTransform::GetRect() const {
    Refresh();
    return LocalRect();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncChain();
    const Rect r = LocalRect();
    const Matrix4 m = LocalToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    // Bottom-left, top-left, top-right, bottom-right in local axes; Dropdown::Show relies on these
    // indices.
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

// The axis-aligned bounds of the corners, so a rotated element can get a box larger than itself.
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

// When this returns false, out may be partly written.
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
    Refresh();
    if (m_RectChain)
        return m_RootCanvas;
    // The walk does not stop at the first canvas: the last one found is the topmost.
    Canvas* root = nullptr;
    for (const Transform* t = this; t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>())
            root = c;
    return root;
}

} // namespace pz
