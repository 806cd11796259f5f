#include "game/gameplay/BossAgent.h"

#include "engine/core/GameObject.h"
#include "game/flow/Gameflow.h"
#include "game/hud/ScoreFeedback.h"

namespace pz {

void BossAgent::Set(float hp) {
    HitPoints = MaxHitPoints = hp;
    ShowOnMeter(true);
}

const Template* BossAgent::Hit(float damage) {
    if (HitPoints <= 0.0f)
        return nullptr;
    HitPoints -= damage;
    ShowOnMeter(false);
    if (HitPoints <= 0.0f) {
        Gameflow::SignalSuccess(ScoreFeedback::GetTotalCoins(), 0, true);
        StopMovement();
    }
    return HurtVFX;
}

// Call site of the HUD's boss meter: initial values (hp, hp) at spawn, the new value on a hit.
// Nothing shows the hit points until that meter exists.
void BossAgent::ShowOnMeter(bool initial) {
    (void)initial;
}

void BossAgent::StopMovement() {
    if (auto* path = GetComponent<IPathMovement>())
        path->StopMovement();
}

} // namespace pz
