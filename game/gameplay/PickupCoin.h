#pragma once

#include "game/gameplay/Pickup.h"
#include "game/gameplay/PropLinks.h"

namespace pz {

class Collider;

// A coin or coin bag of a coin rush. Collected once: adds its amount to the session's CollectedCoins and
// takes one from its CoinsLeft; the last coin wins the level at once. Main thread.
class PickupCoin final : public Pickup, public ICoinPickup {
public:
    int m_Amount = 1;

    // Sets the amount and the 3D text below the coin that shows it.
    void SetAmount(int amount) override;
    int Amount() const { return m_Amount; }
    bool PickedUp() const { return m_PickedUp; }

protected:
    void OnFirstStart() override; // pulse, subscriptions, path around the current position
    void OnTriggerEnter(Collider& other) override;

private:
    void FlyToCounter();

    bool m_PickedUp = false;
};

} // namespace pz
