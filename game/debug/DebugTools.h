#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace pz {

class CheatMenuEnabler;
class FrameTimeChart;
class VPNButtonClicker;

// Follows the development overlay on the console's root: while it is open the cheat panel is
// shown, frame times are recorded, and a right-click aid sits in the topmost scene (the one
// whose buttons it presses); while it is closed none of them runs. Without an overlay
// (headless) it stays closed.
class DebugTools final : public Component {
public:
    bool IsOpen() const { return m_Open; }
    // The right-click aid in the topmost scene, or null while closed.
    VPNButtonClicker* Clicker() const { return m_Clicker.Get(); }

protected:
    void OnFirstStart() override;
    // Every frame: follows the overlay's state and the topmost scene.
    void Update() override;
    void OnDestroy() override;

private:
    void Apply(bool open);
    void PlaceClicker();

    Ref<CheatMenuEnabler> m_Cheats;
    Ref<FrameTimeChart> m_Chart;
    Ref<VPNButtonClicker> m_Clicker;
    Scene m_ClickerScene; // where the clicker was placed
    bool m_Open = false;
};

} // namespace pz
