/*
 * Picks which room objects are visible by matching each entry's key against the current location's
 * room, once per action-phase reset.
 */
#include "game/gameplay/EnvironmentSpawner.h"

#include "engine/core/GameObject.h"
#include "game/data/LocationSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"

namespace pz {

void EnvironmentSpawner::OnFirstStart() {
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { OnActionPhaseReset(); });
}

void EnvironmentSpawner::OnDestroy() {
    m_Subscriptions.Clear();
}

void EnvironmentSpawner::OnActionPhaseReset() {
    const LocationSettings* location = GameInstance::CurrentLocation();
    ShowRoom(location ? location->room : std::string());
}

void EnvironmentSpawner::ShowRoom(const std::string& room) {
    // The walk never stops at a match, so entries sharing a key are shown together, and a room
    // that matches no entry hides them all.
    for (const Entry& e : m_Environments) {
        const bool shown = e.key == room;
        if (GameObject* env = e.environment.Get())
            env->SetActive(shown);
        if (GameObject* props = e.props.Get())
            props->SetActive(shown);
    }
}

} // namespace pz
