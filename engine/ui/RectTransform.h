#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace pz {

class Canvas;

// The placement of a UI element: a rectangle inside its parent's rectangle. Anchors are
// fractions of the parent rectangle; the pivot is a fraction of the element's own rectangle and
// is where its transform's local position sits. Under a screen-space canvas, world units are
// screen pixels (origin bottom-left).
//
// The local position and the anchored position are two views of one placement: moving the
// transform directly (SetPosition, SetLocalPosition) moves the anchored position too, and a
// parent that changes size moves its children so that their anchored positions stay put.
class RectTransform final : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    // The transform as a rectangle, or null for a plain transform (a cheaper test than a
    // dynamic_cast, which the layout would otherwise pay for every object every frame).
    static RectTransform* Of(Transform* t) {
        return t && typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) {
        return t && typeid(*t) == typeid(RectTransform) ? static_cast<const RectTransform*>(t) : nullptr;
    }

    Vector2 AnchorMin() const { return m_AnchorMin; }
    // Changes the anchors keeping the anchored position (so the rectangle moves with them).
    void SetAnchorMin(const Vector2& v);
    Vector2 AnchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    Vector2 Pivot() const { return m_Pivot; }
    // Changes the pivot keeping the anchored position, as the pivot is what it positions.
    void SetPivot(const Vector2& v);
    // Offset of the pivot from the anchor reference point, in the parent's units.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& p);
    // Size beyond the anchors' span: the whole size when both anchors coincide.
    Vector2 SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(const Vector2& s);
    // Makes the rectangle `size` long on one axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local units, relative to the pivot (x, y = lower-left corner).
    Rect GetRect() const;
    Vector2 Size() const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Axis-aligned x/y bounds of the world corners (screen pixels under a screen-space canvas).
    Rect GetWorldRect() const;
    // The rectangle on screen in pixels; world-space canvases project through UI::ProjectToScreen
    // and give an empty rectangle when no projection is set or a corner is behind the camera.
    Rect GetScreenRect() const;
    // Screen-space corners in the order of GetWorldCorners; false when they cannot be projected.
    bool GetScreenCorners(std::array<Vector2, 4>& out) const;
    // The root canvas above (or on) this element, or null outside any canvas.
    Canvas* GetCanvas() const;

    // Brings the local position up to date with a parent that changed size (the UI does it for
    // the whole tree every frame; reads through this class do it along their chain).
    void SyncLayout() const;

    // Drops every element's remembered parent size and canvas (canvases call it when they come
    // and go; edits through this class call it themselves).
    static void InvalidateLayout();

private:
    // Re-derives what is remembered about the chain above when that chain, any size, or a canvas
    // on it has changed since; afterwards m_ParentRect, m_Size and m_RootCanvas are current.
    void Refresh() const;
    Vector2 AnchorReference() const;
    Rect LocalRect() const;
    void SyncChain() const;
    void SyncUp() const;
    void SyncPlacement() const;
    void Reanchor(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot);

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
    // The anchor reference the local position was last placed against, and for which parent.
    mutable Vector2 m_LastReference{0, 0};
    mutable const Transform* m_LastParent = nullptr;
    mutable bool m_Placed = false;

    // What the walks to the root look up, remembered until the layout generation moves on. The
    // parent is recognised by address and instance id, as a freed parent's address may be reused.
    mutable const Transform* m_CachedParent = nullptr;
    mutable uint64_t m_CachedParentId = 0;
    mutable const RectTransform* m_ParentRect = nullptr;
    mutable Canvas* m_OwnCanvas = nullptr;
    mutable Canvas* m_RootCanvas = nullptr;
    // False when a plain transform sits somewhere above: the canvas is then looked up each time.
    mutable bool m_RectChain = true;
    mutable Vector2 m_Size{0, 0};
    mutable uint64_t m_Generation = 0;
};

} // namespace pz
