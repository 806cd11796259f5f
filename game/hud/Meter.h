#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/widgets/MeterBar.h"

namespace pz {
class Image;
class Slider;
} // namespace pz

// The engine's UI services already own the name pz::UI, so the HUD's own UI widgets live in
// pz::ui.
namespace pz::ui {

// A slider bar with a trailing bar that shows the recent change: on a decrease the main bar
// drops at once and the trail shrinks after it (reversed: on an increase the trail grows
// slowly). With a fade-in overlay the main bar waits until the overlay has faded in over the
// arrived trail. Base of the boss meter; also the rewarded-video reward meter's bar. Main thread.
class Meter : public Component, public MeterBar {
public:
    // Editor values.
    Ref<Slider> m_Meter;           // the main bar; its range is [0, max]
    Ref<Image> m_TempMeter;        // trailing bar, a sibling of the main bar's fill
    Ref<Image> m_FadeInMeter;      // optional overlay faded in before the main bar moves
    float m_FadeInDuration = 0.5f; // seconds
    float m_FadeInDelay = 1.0f;    // seconds after the trail arrived
    float m_TempMeterSpeed = 0.0f; // units per second of the trail
    bool m_Reverse = false;        // the trail lags on increases instead of decreases

    // Activates or deactivates the meter's object.
    void Show(bool display);
    // Range [0, maxValue]; main bar, trail and target all take value at once.
    void SetInitialValues(float value, float maxValue) override;
    // Heads for value: the main bar takes it at once, or once the overlay has faded in.
    void Set(float value) override;
    void SetTrailSpeed(float unitsPerSecond) override { m_TempMeterSpeed = unitsPerSecond; }

    float TempHP() const { return m_TempHP; }
    float TargetValue() const { return m_TargetValue; }
    float FadeInTimer() const { return m_FadeInTimer; }

protected:
    void Update() override; // moves the trail, lays it out, fades the overlay in

private:
    void MoveTrail(float dt);
    void LayOut();
    void FadeIn(float dt);

    float m_FadeInTimer = 0.0f;
    float m_TempHP = 0.0f;
    float m_TargetValue = 0.0f;
};

} // namespace pz::ui
