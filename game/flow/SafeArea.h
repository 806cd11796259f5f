#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {

class RectTransform;

// Fits a UI panel to the screen's safe area (free of notches and rounded corners), in
// normalised anchors; re-applied whenever the safe area changes, for example on rotation.
class SafeArea final : public Component {
public:
    Ref<RectTransform> Panel;
    Rect LastSafeArea{};

    // Applies the screen's safe area when it differs from the last one applied.
    void Refresh();
    void ApplySafeArea(const Rect& r);
    int ApplyCount() const { return m_ApplyCount; }

protected:
    void OnCreate() override;
    void Update() override { Refresh(); }

private:
    int m_ApplyCount = 0;
};

} // namespace pz
