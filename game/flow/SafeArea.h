#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {

class RectTransform;

// Fits a UI panel to the screen's safe area (free of notches and rounded corners), in
// normalised anchors; re-applied whenever the safe area or the screen size changes (rotation,
// a desktop window resized). With a largest aspect, a safe area wider than that keeps its height
// and is narrowed to a centred column, so a portrait layout keeps its shape in a wide window.
class SafeArea final : public Component {
public:
    Ref<RectTransform> Panel;
    Rect LastSafeArea{};
    float m_MaxAspect = 0.0f; // width / height; 0: any

    // The area the panel is fitted to: the screen's safe area, narrowed to m_MaxAspect.
    static Rect Fit(const Rect& safeArea, float maxAspect);

    // Applies the screen's safe area when it differs from the last one applied.
    void Refresh();
    void ApplySafeArea(const Rect& r);
    int ApplyCount() const { return m_ApplyCount; }

protected:
    void OnCreate() override;
    void Update() override { Refresh(); }

private:
    int m_ApplyCount = 0;
    int m_LastWidth = 0;
    int m_LastHeight = 0;
};

} // namespace pz
