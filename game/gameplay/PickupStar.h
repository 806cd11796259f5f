#pragma once

#include <array>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/gameplay/Pickup.h"

namespace pz {

class Collider;

// A star target of the level. Something entering its trigger volume collects it: the one-shot
// bookkeeping of the throw that hit it, the flight of the star to its slot of the star panel,
// and the win condition through OnLastStarPickedUp. Main thread.
class PickupStar final : public Pickup {
public:
    static constexpr int kMaxStars = 10; // slots of s_CollectingThrowID

    // Raised first thing when any star is collected; listeners must not destroy stars.
    static Event<> OnStarPickedUp;
    // Raised when the collected count reaches the level's number of stars.
    static Event<> OnLastStarPickedUp;
    // Per star Id, the throw number of the prop that collected it.
    static inline std::array<int, kMaxStars> s_CollectingThrowID{};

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

    // Collected count and throw slots back to zero (tests start each case fresh).
    static void ResetStatics();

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
