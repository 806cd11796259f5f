#pragma once

#include "engine/core/Component.h"
#include "game/gameplay/PropLinks.h"

namespace pz {

class Template;

// The target of a boss level: props that hit it take hit points off, and bringing it to zero
// wins the level. Main thread.
class BossAgent final : public Component, public IBossTarget {
public:
    float HitPoints = 0.0f;
    float MaxHitPoints = 0.0f;
    const Template* HurtVFX = nullptr; // spawned by the caller where the prop hit

    // Full hit points at spawn; called by the boss spawner.
    void Set(float hp) override;
    // Takes damage; returns the hurt effect for the caller to spawn, or null once defeated.
    const Template* Hit(float damage) override;
    bool Defeated() const { return HitPoints <= 0.0f; }

private:
    // The boss meter of the HUD shows the hit points; initial sets its maximum too.
    void ShowOnMeter(bool initial);
    void StopMovement();
};

} // namespace pz
