#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pz {

class RectTransform;

// The root of a UI tree, on an object with a RectTransform. A screen-space canvas covers the
// screen: its rectangle is the screen size divided by the scale factor, placed so that world
// units are pixels. A world-space canvas is placed by its own transform. Only root canvases
// count: a canvas nested in another is drawn as part of its root. Canvases are drawn in
// ascending sort order (world-space ones before screen-space ones); creation order breaks ties.
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    Canvas();
    ~Canvas() override;

    RenderMode GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode) { m_RenderMode = mode; }
    int SortOrder() const { return m_SortOrder; }
    void SetSortOrder(int order) { m_SortOrder = order; }

    // With a reference resolution (both sides > 0) the scale factor follows the screen: a
    // logarithmic blend of width ratio and height ratio by MatchWidthOrHeight (0 = width,
    // 1 = height). Without one, the fixed scale factor applies.
    Vector2 ReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(const Vector2& size) { m_ReferenceResolution = size; }
    float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    // Expanding instead of matching: the scale is the smaller of the width and height ratios, so
    // the canvas is never smaller than the reference resolution on either side and content laid
    // out for it always fits (a portrait layout in a wide window, a wide one in a tall window).
    bool Expand() const { return m_Expand; }
    void SetExpand(bool expand) { m_Expand = expand; }
    // Sets the fixed scale factor (used without a reference resolution); values <= 0 are refused.
    void SetScaleFactor(float scale);
    // The scale in effect for the current screen size (1 for world-space canvases).
    float ScaleFactor() const;

    RectTransform* GetRectTransform() const;
    // True when no canvas sits above this one.
    bool IsRootCanvas() const;
    // Sizes and places a screen-space canvas for the current screen; nothing for world space.
    void ApplyScreen();

    // Enabled root canvases on active objects, back to front.
    static std::vector<Canvas*> RootCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    int m_SortOrder = 0;
    Vector2 m_ReferenceResolution{0, 0};
    float m_MatchWidthOrHeight = 0.0f;
    float m_ScaleFactor = 1.0f;
    bool m_Expand = false;
    bool m_WarnedNoRect = false;
    bool m_Applying = false;

    // What the last ApplyScreen placed the canvas for; a read with the same inputs changes nothing.
    struct Applied {
        int width = 0, height = 0;
        Vector2 reference{0, 0};
        float match = 0.0f, scale = 0.0f;
        uint64_t changeCount = 0;
        Vector2 size{0, 0};
        bool valid = false;
        bool expand = false;
        bool operator==(const Applied&) const = default;
    };
    Applied AppliedNow(const RectTransform& rt) const;
    Applied m_Applied;
};

} // namespace pz
