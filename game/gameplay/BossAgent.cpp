/*
 * Keeps a boss's hit points: a hit lowers them, logs the result and updates the HUD meter, and the
 * hit that takes them to zero or below signals the win and stops the path.
 */
#include "game/gameplay/BossAgent.h"

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "game/flow/Gameflow.h"
#include "game/hud/BossMeter.h"
#include "game/player/PlaySession.h"

namespace pz {

void BossAgent::Set(float hp) {
    HitPoints = MaxHitPoints = hp;
    ShowOnMeter(true);
}

const Template* BossAgent::Hit(float damage) {
    // Ignores hits after defeat, so the win is signalled once; the defeating hit itself still
    // returns the effect.
    if (HitPoints <= 0.0f)
        return nullptr;
    HitPoints -= damage;
    EventLog::Write(
        "boss",
        {{"event", "hit"}, {"boss", GetGameObject().Name()}, {"damage", damage}, {"hitPoints", HitPoints}});
    ShowOnMeter(false);
    if (HitPoints <= 0.0f) {
        Gameflow::SignalSuccess(PlaySession::Current().Score.TrickCoins(), true);
        StopMovement();
    }
    return HurtVFX;
}

void BossAgent::ShowOnMeter(bool initial) {
    BossMeter* meter = BossMeter::Instance();
    if (!meter)
        return;
    if (initial)
        meter->SetInitialValues(HitPoints, MaxHitPoints);
    else
        meter->Set(HitPoints);
}

void BossAgent::StopMovement() {
    if (auto* path = GetComponent<IPathMovement>())
        path->StopMovement();
}

} // namespace pz
