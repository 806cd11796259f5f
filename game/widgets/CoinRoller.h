#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/meta/AudioInstance.h"
#include "game/widgets/UITranslation.h"

namespace pz {

class Animator;
class Text;

// Pays a coin reward visibly: coin sprites fly to the HUD coin counter while the reward label
// counts down and the player's total counts up by the same amount. The caller credits the
// coins (and saves) first; the roll only moves them through the in-memory total. Main thread.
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

    // Flies `amount` (already credited to PlayerData::Currency) into the coin counter, then
    // calls back. Amounts <= 0 call back at once; an inactive roller logs a warning and calls
    // back at once, leaving the credited total as it is.
    void RollOut(int amount, std::function<void()> callback = nullptr);

    // Coins that rolls under way have taken out of the player's total and not yet paid back.
    // A screen that saves while its coins roll adds them back for the save, or the file would
    // keep a total short by them.
    static int CoinsOwed() { return s_CoinsOwed; }

protected:
    void OnFirstStart() override; // takes the animator

private:
    static inline int s_CoinsOwed = 0;

    Routine Roll(int amount, std::function<void()> callback);
};

} // namespace pz
