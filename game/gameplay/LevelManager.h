#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "game/meta/AudioInstance.h"

namespace pz {

class CatAgent;
class ObjectDetector;
class OwnerAgent;
class PickupKey;
class PickupStar;
class PropRespawner;
class RandomTemplatePicker;

// Turns the current level record into a playable table and decides when the attempt is won or
// lost. Its enabled flag is the level-active flag: the per-frame end check runs only between the
// first input and the end of the attempt. One per game scene. Main thread.
class LevelManager final : public Component {
public:
    // The level manager of the loaded game scene, or null.
    static LevelManager* Instance() { return s_Instance; }
    // Raised when the first input activates the level; listeners must not destroy the table.
    static Event<> OnActivateGame;
    // The stars of this attempt in setup order, the loaded level manager's (none without one);
    // entries read empty once destroyed.
    static const std::vector<Ref<PickupStar>>& Stars();

    // Scene wiring (set by the game scene's builder).
    Ref<PropRespawner> m_PropSpawner;
    Ref<RandomTemplatePicker> m_OwnerSpawner; // in its person mode
    Ref<PickupKey> m_Key;
    std::array<Ref<CatAgent>, 2> m_Cats; // 0: ordinary levels, 1: table-cloth levels
    Ref<ObjectDetector> m_DetectionZone;
    AudioInstance m_WinSFX;
    AudioInstance m_LoseSFX;
    std::array<std::string, 2> m_HoopHUDIcons{"circle", "circle"}; // sprites: 0 empty, 1 full
    // Editor values: the longest (game seconds, paused time aside) the end waits for props still
    // in flight, after the last star and after the owner's arrival. A flight that outlasts it
    // is logged and the attempt ends without it, so no level waits for ever.
    float m_MaxSuccessFlightWait = 3.0f;
    float m_MaxFailureFlightWait = 1.0f;
    // Editor value: the longest (game seconds) from the last star to the result card. The wait
    // for flights and the flow's win delay (GameSettings::WinDelay) share it: the flights get
    // what the win delay leaves. A trick still flying when the wait ends does not count.
    float m_MaxCardDelay = 3.0f;

    // How long the end waits for flights after the last star.
    float SuccessFlightWait() const;

    // The first input of an attempt: starts the owner, props, pickups and the end check. Later
    // calls in the same attempt do nothing.
    static void ActivateGame();

    // Building blocks (the flow events call them; the first-time cinematics use some).
    void SpawnEnvironment();
    void SpawnOwner();
    void DestroyOwner();
    void TriggerOwner();
    void StopOwner();
    void PauseOwner(bool paused);
    void SpawnProps();
    void DestroyProps();
    void SpawnStarsAndKey();
    // Sound sources the table may keep busy at once, on top of the pool's own count: see
    // ReserveSounds.
    int TableVoices() const;
    // Grows the sound pool before the attempt, so that its sounds never wait for a source.
    void ReserveSounds() const;
    void DisableStars();
    void EnableStarsAndKeyCollisions(bool enabled);
    void EnableCatControls(bool enabled, bool resetInput = false);

    OwnerAgent* Owner() const;
    CatAgent* Cat() const;
    bool AllStarsPickedUp() const { return m_AllStarsPickedUp; }
    int ActivatedStars() const { return m_ActivatedStars; }
    bool StarSpawnPending() const;

protected:
    void OnFirstStart() override; // becomes Instance, disables itself, subscribes
    void Update() override;       // the end check, while enabled
    void OnDestroy() override;

private:
    void OnFirstTimeUserExperience();
    void OnActionPhaseReset();
    void OnActionPhaseStart();
    void OnActionPhaseSuccess();
    void OnActionPhaseFailure();
    void OnActionPhaseEnd(bool success);
    void OnPauseGame();
    void OnResumeGame();
    void OnStarPickedUp();
    void OnLastStarPickup();
    void Activate();
    void ChooseCat();
    void StopForEnd(bool success);
    // Whether the end may come now: nothing in flight, or the wait for it has lasted `limit`.
    bool FlightsOver(float limit, const char* since);
    void ResetWinsInARow();
    // The cat and the touch input (one place for what the cat's side offers).
    void ActivateCat(CatAgent* cat);
    void EndCat(bool success);
    void RefreshKeyPanel();
    static Routine WaitSpawnStar(Ref<LevelManager> self);

    static inline LevelManager* s_Instance = nullptr;
    Ref<OwnerAgent> m_Owner;
    Ref<CatAgent> m_Cat;
    bool m_AllStarsPickedUp = false;
    std::vector<Ref<PickupStar>> m_Stars; // set up by SpawnStarsAndKey, gone with DisableStars
    int m_ActivatedStars = 0;
    float m_FlightWait = 0.0f; // game seconds the end has waited for props in flight
    bool m_Paused = false;
    std::vector<RoutineHandle> m_SpawnStarRoutines; // pending sequential stars
    Subscriptions m_Subscriptions;
};

} // namespace pz
