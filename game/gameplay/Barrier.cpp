/*
 * Configures a spawned barrier from the current level's record and ties its lifetime to the action
 * phase. Set subscribes to the reset before it checks the record, so a barrier with a bad id is
 * still removed at the next reset. OnDestroy drops the subscription, because its callback holds a
 * raw pointer to this component.
 */
#include "game/gameplay/Barrier.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/SinMovement.h"

namespace pz {

void Barrier::Set(int id) {
    m_Id = id;
    GetGameObject().SetName("Barrier" + std::to_string(id));
    m_Movement = GetComponent<SinMovement>();
    // Subscribed during the reset that spawns it, so it is first called at the next one.
    m_Subscriptions.Clear();
    // The list was cleared just above, so calling Set twice still leaves a single subscription.
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { pz::Destroy(&GetGameObject()); });

    const LevelSettings* level = GameInstance::CurrentLevel();
    // With three records, ids 0 to 2 pass.
    if (!level || id < 0 || id >= static_cast<int>(level->barriers.size())) {
        Log::Error("Barrier: level " + (level ? level->LevelID : std::string("(none)")) +
                   " has no barriers[" + std::to_string(id) + "]; the barrier stands where it was spawned");
        return;
    }
    const LevelSettings::BarrierSetup& b = level->barriers[static_cast<size_t>(id)];
    GetTransform().SetEulerAngles(b.rotation);
    if (SinMovement* movement = m_Movement.Get()) {
        movement->SetMovement(0, b.movement, b.cycleDuration);
        movement->StartMovement(b.location);
    } else {
        GetTransform().SetPosition(b.location);
    }
}

void Barrier::OnDestroy() {
    m_Subscriptions.Clear();
}

} // namespace pz
