#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class CanvasGroup;
class CoinRoller;
class DailyReward;
class Image;
class Text;

// One day card of the daily-reward menu: what it pays in the ladder's current cycle and its
// state (collected, ready to collect, or to come, the next one with the countdown). Every card
// recomputes when OnRefresh is raised. Main thread.
class DailyRewardPanel final : public Component {
public:
    enum class State {
        Empty = 0,
        ReadyCoins = 1,
        ReadyCustomization = 2,
        NormalCoins = 3,
        NormalCustomization = 4
    };
    static constexpr int StateCount = 5;

    // Every card repopulates on it.
    static Event<> OnRefresh;
    // The first collection arms the notification instead of sending it; the alert sends it.
    static inline bool HasPendingPushNotification = false;

    // Editor values.
    int DayIndex = 0;
    std::array<Ref<CanvasGroup>, StateCount> m_States; // one per State; a state also shows only its object
    std::vector<Ref<Text>> m_DayLabels;
    std::vector<Ref<Text>> m_CountdownLabels;
    std::vector<Ref<Text>> m_RewardLabels;
    std::vector<Ref<Image>> m_RewardSprites;
    Ref<CoinRoller> m_CoinRoller; // rolls a coin card's coins into the counter
    float m_ItemExitDelay = 1.2f; // seconds an item granted here stays on show before the menu closes

    // Recomputes the card from the ladder, the player record and the clock, then shows it.
    void PopulateRewards();
    // Shows one state's group (alpha 1, interactable, blocking) and hides the others; fills the
    // labels and the reward images.
    void Show(State state);
    // The collect button of the ready card; does nothing unless this card's reward is due now.
    void OnCollectReward();
    // Schedules "DailyRewards" for the moment the next reward becomes due.
    static void SendPushNotification();
    // "2H", "45M", "20S" with the single-unit setting, else "02:30:00".
    static std::string FormatCountdown(int64_t ticks, bool singleUnit);

    State CurrentState() const { return m_State; }
    int Coins() const { return m_CoinReward; }
    const std::string& Sprite() const { return m_SpriteReward; }
    bool ShowsCountdown() const { return m_NextAvailableDay; }

protected:
    void OnFirstStart() override; // populates and listens to OnRefresh
    void Update() override;       // the countdown of the next card

private:
    void ShowCountdown(int64_t left);
    // Leaves the menu: back into a running level, else back to the menu below.
    static void Leave();

    int m_CoinReward = 0;
    std::string m_SpriteReward;
    bool m_NextAvailableDay = false;
    bool m_Collecting = false;
    State m_State = State::NormalCoins;
    Ref<DailyReward> m_DailyRewardData; // the card's record, found by DayIndex
    Subscriptions m_Subscriptions;
};

} // namespace pz
