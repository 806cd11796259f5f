#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/meta/AudioInstance.h"
#include "game/widgets/UITranslation.h"

namespace pz {

class Animator;
class Text;

// Shows a coin reward being paid: coin sprites fly to the HUD coin counter while the reward label
// counts down and the counter counts up by the same amount. The caller has credited the coins
// through the Wallet (and so saved them) first; the roll only holds them back from the counter's
// label until they land, and never changes the player's total. Main thread.
class CoinRoller final : public UITranslation {
public:
    // Editor values.
    Ref<Animator> m_CoinsUpAnimator; // taken from the roller's object when empty
    float m_CoinSpawnRatio = 0.1f;   // coins spawned per coin of reward
    int m_MaxCoinsRatio = 1000;      // reward cap before the spawn ratio
    AudioInstance m_CoinsRollup;
    Ref<Text> m_RewardLabel;
    float m_HapticsFrequency = 0.15f; // seconds between haptic ticks
    float m_LeadoutDuration = 0.35f;  // seconds after the coins arrive before the callback
    float m_FXDuration = 0.35f;       // seconds over which the label counts down
    bool m_DecreaseSource = true;     // count the reward label down
    bool m_DelayedSFX = false;        // start the roll-up sound when the coins arrive

    // Flies `amount` (already credited) into the coin counter, then calls back. Amounts <= 0
    // call back at once; an inactive roller logs a warning and calls back at once, the counter
    // showing the credited total.
    void RollOut(int amount, std::function<void()> callback = nullptr);

protected:
    void OnFirstStart() override; // takes the animator

private:
    Routine Roll(int amount, std::function<void()> callback);
};

} // namespace pz
