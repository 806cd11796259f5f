#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/gameplay/Pickup.h"
#include "game/player/PlaySession.h"

namespace pz {

class Collider;

// A star target of the level. Something entering its trigger volume collects it: the one-shot
// bookkeeping of the throw that hit it, the flight of the star to its slot of the star panel,
// and the win condition through OnLastStarPickedUp. The count collected and the throw that took
// each star are the play session's (StarsPickedUp, StarThrowIDs). Main thread.
class PickupStar final : public Pickup {
public:
    static constexpr int kMaxStars = PlaySession::MaxStars;

    // Raised first thing when any star is collected; listeners must not destroy stars.
    static Event<> OnStarPickedUp;
    // Raised when the collected count reaches the level's number of stars.
    static Event<> OnLastStarPickedUp;

    int Id = 0;                    // index in the level's stars list, set by the level manager
    float m_PitchIncrease = 0.25f; // pitch step of the sound per star collected before

    // Makes the star collectable at its place of the level's stars list; resetCollected starts
    // the level's count (the session's StarsPickedUp) again (false for a sequential star shown later).
    void Initialize(bool resetCollected = true);
    // Plays the appearance: every particle system below it and the animator trigger "In".
    void PlaySpawn();
    // Switches the star off completely: component, collider and object.
    void Disable();
    void EnableCollision(bool enabled);
    // The trigger volume found at initialisation; null before.
    Collider* GetCollider() const { return m_Collider.Get(); }

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    void Collect(Collider& other);
    void ScoreThrow(Collider& other);
    void FlyToPanel();
    void PlayPickup();

    Ref<Collider> m_Collider;
};

} // namespace pz
