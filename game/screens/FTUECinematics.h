#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace pz {

class CatAgent;
class GameObject;
class OwnerAgent;
class PropRespawner;

// A new player's first level, staged: the table starts empty, a prop drops in, three stars pop
// up one after another, the owner comes into view, and a gesture hint with a glowing prompt on
// the paw invites the first drag, which hands the table over to the level. Game input is off
// until the prompt shows. Plays on Gameflow::OnFirstTimeUserExperience; retires after the first
// drag. Each step is written to the event log ("ftue"). Main thread.
class FTUECinematics final : public Component {
public:
    // Editor values.
    Ref<PropRespawner> PropSpawner;
    float m_PropSpawnDelay = 0.75f;
    float m_StarsSpawnDelay = 1.0f;
    float m_BetweenStarsDelay = 0.33f;
    float m_OwnerSpawnDelay = 0.5f;
    float m_PropDropHeight = 0.25f; // the prop drops onto the table from this high
    bool m_SpawnOwnerAtBeginning = false;
    Ref<GameObject> m_PromptVFX;
    static constexpr int kStagedStars = 3;

    // Starts the cinematic and switches game input off.
    void OnFTUE();
    // The first drag of the first level: the hint's text goes and the cinematic retires.
    void OnActivateGame();
    // The prompt leaves the paw.
    void OnActionPhaseEnd(bool levelSuccess);

    bool Playing() const { return static_cast<bool>(m_Cinematic); }

protected:
    void OnFirstStart() override;
    void OnDestroy() override;

private:
    static Routine PlayFTUECinematic(Ref<FTUECinematics> self);
    void Stage();
    void ShowPrompt();

    Ref<OwnerAgent> m_Owner;
    Ref<CatAgent> m_Cat;
    Ref<GameObject> m_FTUEGesture;
    RoutineHandle m_Cinematic;
    Subscriptions m_Subscriptions;
    Subscription m_ActivateGame;
};

} // namespace pz
