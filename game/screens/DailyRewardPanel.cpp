#include "game/screens/DailyRewardPanel.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/GA.h"
#include "game/data/GameSettings.h"
#include "game/flow/FlowChange.h"
#include "game/flow/GameInstance.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/meta/DailyRewardDatabase.h"
#include "game/meta/PushNotification.h"
#include "game/player/Counter.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/player/Wallet.h"
#include "game/screens/RevealScreen.h"
#include "game/widgets/CoinRoller.h"

namespace pz {

Event<> DailyRewardPanel::OnRefresh;

namespace {
GameSettings::DailyRewardsSettings* Daily() {
    GameSettings* settings = GameSettings::Instance();
    return settings ? &settings->DailyRewards : nullptr;
}

bool IsCustomization(DailyRewardPanel::State s) {
    return s == DailyRewardPanel::State::ReadyCustomization ||
           s == DailyRewardPanel::State::NormalCustomization;
}

// How a collection leaves the menu, coins and items alike: back into a running level, else back
// to the menu below (the front end).
FlowChange::Change ExitFlow() {
    return PlaySession::Current().Active ? FlowChange::Change::ResumeGame : FlowChange::Change::Pop;
}
} // namespace

void DailyRewardPanel::OnFirstStart() {
    m_Subscriptions += OnRefresh.Subscribe([self = Ref<DailyRewardPanel>(this)] {
        if (DailyRewardPanel* panel = self.Get())
            panel->PopulateRewards();
    });
    PopulateRewards();
}

void DailyRewardPanel::PopulateRewards() {
    // Blanked first, so a card that is no longer the next one keeps no old countdown, whichever
    // return is taken below.
    for (const Ref<Text>& label : m_CountdownLabels)
        if (label)
            label->SetText("");
    m_NextAvailableDay = false;

    const GameSettings::DailyRewardsSettings* daily = Daily();
    const PlayerData* player = PlayerData::Instance();
    DailyRewardDatabase* database = DailyRewardDatabase::Instance();
    if (!daily || !player || !database) {
        Log::Warning("DailyRewardPanel: day " + std::to_string(DayIndex) +
                     " has no settings, player record or daily-reward database to show.");
        return;
    }
    DailyRewardDatabase::CheckClock();
    const int n = player->DailyRewardsCollected;
    const int cycle = DailyRewardDatabase::Cycle(n);

    // Day 0 is optional: its card goes when the settings leave it out, or after the first cycle of
    // a ladder that does not repeat.
    if (DayIndex == 0 && (!daily->Day0 || (cycle > 0 && !daily->Repopulate))) {
        GetGameObject().SetActive(false);
        return;
    }
    DailyReward* reward = database->FindDay(DayIndex);
    if (!reward) {
        Log::Error("Could not find daily reward data for day " + std::to_string(DayIndex));
        return;
    }
    m_DailyRewardData = reward;
    // A fresh drawing makes the card collectable again; from here the state decides whether a tap
    // counts.
    m_Collecting = false;

    // Coins are worked out first as the fallback. They are zeroed only once the item's icon is
    // found, so an item without an icon leaves a coin card, and the collection then pays coins as
    // shown.
    m_CoinReward = DailyRewardDatabase::Coins(reward->Data, cycle);
    m_SpriteReward.clear();
    const auto item = DailyRewardDatabase::OfferedItem(reward->Data, cycle, *player);
    if (item) {
        const CustomizationDatabase* catalogue = CustomizationDatabase::Instance();
        const std::vector<std::string>* icons =
            catalogue ? catalogue->GetIcons(item->tab, item->page) : nullptr;
        if (icons && static_cast<size_t>(item->index) < icons->size()) {
            m_CoinReward = 0;
            m_SpriteReward = (*icons)[static_cast<size_t>(item->index)];
        }
    }
    const bool offersItem = !m_SpriteReward.empty();

    // Position within the current cycle. For the card of day 3 in cycle 0, a count of 2 means
    // still to come, 3 means it is next, and 4 leaves it Empty as collected. In cycle 1 a count of
    // 10 gives 10 - 7 = 3, the same card again.
    const int next = n - 7 * cycle;
    State state = State::Empty;
    if (next < DayIndex) {
        state = offersItem ? State::NormalCustomization : State::NormalCoins;
    } else if (next == DayIndex) {
        if (GameInstance::IsDailyRewardAvailable()) {
            state = offersItem ? State::ReadyCustomization : State::ReadyCoins;
        } else {
            state = offersItem ? State::NormalCustomization : State::NormalCoins;
            // Only a wait on the clock counts down; a card held back by the level threshold or
            // the end of the ladder has no moment to count to.
            m_NextAvailableDay = GameInstance::TimeUntilNextDailyReward() > 0;
        }
    }
    Show(state);
    if (m_NextAvailableDay)
        ShowCountdown(GameInstance::TimeUntilNextDailyReward());
}

void DailyRewardPanel::ShowCountdown(int64_t left) {
    const GameSettings::DailyRewardsSettings* daily = Daily();
    const std::string text = FormatCountdown(left, daily ? daily->UseHMS : true);
    for (const Ref<Text>& label : m_CountdownLabels)
        if (label)
            label->SetText(text);
}

void DailyRewardPanel::Show(State state) {
    m_State = state;
    for (int i = 0; i < StateCount; ++i) {
        CanvasGroup* group = m_States[static_cast<size_t>(i)].Get();
        if (!group)
            continue;
        const bool shown = i == static_cast<int>(state);
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->SetInteractable(shown);
        group->SetBlocksRaycasts(shown);
        // Hidden states cost a frame nothing and keep their buttons out of reach by name.
        group->GetGameObject().SetActive(shown);
    }
    for (const Ref<Text>& label : m_RewardLabels)
        if (label)
            label->SetText(std::to_string(m_CoinReward));
    for (const Ref<Text>& label : m_DayLabels)
        if (label)
            label->SetText("DAY " + std::to_string(DayIndex + 1)); // the saved index counts from 0
    if (!m_SpriteReward.empty())
        for (const Ref<Image>& image : m_RewardSprites)
            if (image)
                image->SetSprite(m_SpriteReward);
}

void DailyRewardPanel::Update() {
    if (!m_NextAvailableDay)
        return;
    DailyRewardDatabase::CheckClock(); // a clock set back while the menu is open
    const int64_t left = GameInstance::TimeUntilNextDailyReward();
    ShowCountdown(left);
    if (left == 0) {
        // Cleared before the event, because this card listens too: its own PopulateRewards may set
        // the flag again, and clearing it afterwards would stop that new countdown.
        m_NextAvailableDay = false;
        OnRefresh.Raise();
    }
}

std::string DailyRewardPanel::FormatCountdown(int64_t ticks, bool singleUnit) {
    // A negative wait counts as zero, and parts of a second are dropped.
    const int64_t seconds = ticks > 0 ? ticks / WallClock::TicksPerSecond : 0;
    // Whole hours, not the hours of a day: a wait of exactly a day reads 24H, not 0H.
    const int64_t hours = seconds / 3600, minutes = seconds / 60 % 60, secs = seconds % 60;
    // Shows the largest unit that is not zero, rounded down: 5400 seconds read "1H" here and
    // "01:30:00" in the long form.
    if (singleUnit) {
        if (hours > 0)
            return std::to_string(hours) + "H";
        if (minutes > 0)
            return std::to_string(minutes) + "M";
        return std::to_string(secs) + "S";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(secs));
    return text;
}

void DailyRewardPanel::OnCollectReward() {
    PlayerData* player = PlayerData::Instance();
    const GameSettings::DailyRewardsSettings* daily = Daily();
    const DailyReward* reward = m_DailyRewardData.Get();
    // A second tap, a stale card or a clock that moved since the card was drawn pays nothing.
    const bool ready = m_State == State::ReadyCoins || m_State == State::ReadyCustomization;
    if (m_Collecting || !ready || !player || !daily || !reward) {
        Log::Warning("DailyRewardPanel: day " + std::to_string(DayIndex) + " has nothing to collect.");
        return;
    }
    DailyRewardDatabase::CheckClock();
    const int n = player->DailyRewardsCollected;
    const int cycle = DailyRewardDatabase::Cycle(n);
    if (!GameInstance::IsDailyRewardAvailable() || DailyRewardDatabase::NextDay(n) != DayIndex) {
        Log::Warning("DailyRewardPanel: the reward of day " + std::to_string(DayIndex) + " is not due.");
        PopulateRewards();
        return;
    }
    m_Collecting = true;

    GA::DesignEvent("DailyReward:" + std::to_string(DayIndex));
    const int64_t now = WallClock::NowTicks();
    // The whole collection goes into the record before anything is saved: a save that held the
    // day's stamp without the count would offer the same card again after a restart.
    player->LastDayStamp = DailyRewardDatabase::CollectionStamp(now, daily->TestWith2Minutes);
    player->DailyRewardsCollected = Counter::Add(n, 1);

    const auto item = IsCustomization(m_State)
                          ? DailyRewardDatabase::OfferedItem(reward->Data, cycle, *player)
                          : std::nullopt;
    if (item) {
        // The reveal screen replaces this menu and leaves the way this menu would have.
        RevealScreen::SetReward(ExitFlow(), "", false, item->tab, item->page, item->index);
        if (!RevealScreen::SetRevealScreen()) {
            // The item must not be lost with the screen that would have presented it.
            player->UnlockCustomization(static_cast<PlayerData::Customization>(item->tab), item->id);
            player->TryEquipCustomization(static_cast<PlayerData::Customization>(item->tab), item->id);
            player->ShowEquippedCustomization(false);
            Log::Info("Daily reward: the reveal screen is not available; item " +
                      std::to_string(item->index) + " of page " + std::to_string(item->tab) + "." +
                      std::to_string(item->page) + " is granted directly.");
            if (daily->AutoSave)
                SaveSystem::Save();
            StartRoutine([](float delay) -> Routine {
                co_await WaitForSeconds(delay);
                Leave();
            }(m_ItemExitDelay));
        }
    } else {
        const int coins = m_CoinReward > 0 ? m_CoinReward : DailyRewardDatabase::Coins(reward->Data, cycle);
        m_CoinReward = coins;
        // Saved (when the settings save a collection) with the day's stamp and count.
        Wallet::Credit(coins, "daily reward", daily->AutoSave ? Wallet::Save::Now : Wallet::Save::Later);
        if (CoinRoller* roller = m_CoinRoller.Get())
            roller->RollOut(coins, [] { Leave(); });
        else
            Leave();
    }
    Show(State::Empty);

    HasPendingPushNotification = false;
    if (n == 0)
        HasPendingPushNotification = true;
    else if (n < 8 || daily->Repopulate)
        SendPushNotification();

    if (DayIndex != 7)
        OnRefresh.Raise();
}

void DailyRewardPanel::Leave() {
    FlowChange::Set(ExitFlow());
}

void DailyRewardPanel::SendPushNotification() {
    const GameSettings* settings = GameSettings::Instance();
    if (!settings || !settings->PushNotifications.Enabled)
        return;
    // The delay is measured from the moment of this call, so a notification armed earlier and sent
    // later by the alert gets a fresh one.
    PushNotification::Send(
        DailyRewardDatabase::NotificationId,
        DailyRewardDatabase::NextRewardDelay(WallClock::NowTicks(), settings->DailyRewards.TestWith2Minutes));
}

} // namespace pz
