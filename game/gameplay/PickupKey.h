#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/gameplay/Pickup.h"

namespace pz {

class Collider;

// The chest-room key of a key level: hidden until the level manager initialises it, collected by
// its trigger volume (or by the in-level ad skip while it waits), then flown to the key panel.
// Main thread.
class PickupKey final : public Pickup {
public:
    // A key is waiting to be collected in this level.
    static inline bool Active = false;
    // Seconds breaking props wait after the last star while a key waits; set when a key starts.
    static inline float WinDelay = 0.0f;

    int Id = 0;                     // index in the level's keys list
    float m_ExplosionDelay = 0.35f; // becomes WinDelay

    // Shows the key at its place of the level's keys list, or hides it when there is none.
    void Initialize();
    void EnableCollision(bool enabled);
    // Collects the key when its object is active (trigger entered, or the ad skip).
    void Collect();
    Collider* GetCollider() const { return m_Collider.Get(); }

protected:
    void OnFirstStart() override;
    void OnTriggerEnter(Collider& other) override;

private:
    // `prop` names the body that flew through the key; empty for the ad skip.
    void Collect(const std::string& prop);
    void SubscribeAdSkip();
    void FlyToKeyPanel(int keyIndex);

    Ref<Collider> m_Collider;
};

} // namespace pz
