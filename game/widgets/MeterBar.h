#pragma once

namespace pz {

// A bar that shows a value in [0, max] and heads for new values at its own pace. The HUD's
// meter implements it; code below the HUD (the rewarded-video reward meter) drives a meter
// through it without reaching up.
class MeterBar {
public:
    virtual ~MeterBar() = default;
    // Range [0, maxValue]; the bar takes value at once.
    virtual void SetInitialValues(float value, float maxValue) = 0;
    // Heads for value at the trail speed.
    virtual void Set(float value) = 0;
    // Units per second at which the bar's trail follows.
    virtual void SetTrailSpeed(float unitsPerSecond) = 0;
};

} // namespace pz
