#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/gameplay/Pickup.h"

namespace pz {

class Collider;

// The chest-room key of a key level: hidden until the level manager initialises it, collected by
// its trigger volume (or by the in-level ad skip while it waits), then flown to the key panel.
// Whether it waits, and the win delay it sets, are the play session's (KeyWaiting, KeyWinDelay).
// Main thread.
class PickupKey final : public Pickup {
public:
    int Id = 0;                     // index in the level's keys list
    float m_ExplosionDelay = 0.35f; // becomes the session's KeyWinDelay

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
