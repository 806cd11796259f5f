#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {

class RectTransform;

// Keeps a panel of a world-space canvas as tall as authored and as wide as the screen's shape
// asks: a panel authored for 16:9 widens by 19.5/16 on a 19.5:9 screen. Main thread.
class WorldCanvasScaler final : public Component {
public:
    // Sizes the panel for the screen's current shape.
    void Refresh();
    RectTransform* Panel() const { return m_Panel.Get(); }

protected:
    void OnCreate() override; // takes its own rectangle and its authored shape, then refreshes
    void Update() override { Refresh(); }

private:
    Ref<RectTransform> m_Panel;
    float m_DefaultScreenRatio = 1.0f;
    float m_CurrentScreenRatio = 1.0f;
    Vector2 m_OriginalSize{0, 0};
};

} // namespace pz
