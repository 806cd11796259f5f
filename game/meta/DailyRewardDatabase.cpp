/*
 * Keeps the ladder's records and does the arithmetic of collecting them. Init loads the JSON
 * records, wraps each in a card asset and finally compares the clock with the player's last stamp.
 * Cycle, day, coins and item are worked out by static functions from the number of rewards
 * collected and one record, without changing anything. Only the clock rule writes to the player
 * record.
 */
#include "game/meta/DailyRewardDatabase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/data/GameSettings.h"
#include "game/data/JsonDTO.h"
#include "game/player/ItemCatalogue.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"

namespace pz {

namespace {
// A Ref, so a database freed with its engine reads as gone instead of dangling.
Ref<DailyRewardDatabase> s_Instance;

bool TestMode() {
    const GameSettings* settings = GameSettings::Instance();
    return settings && settings->DailyRewards.TestWith2Minutes;
}
} // namespace

DailyRewardDatabase* DailyRewardDatabase::Instance() {
    return s_Instance.Get();
}

void DailyRewardDatabase::Init() {
    s_Instance = Ref<DailyRewardDatabase>(this);
    // Clearing the flag makes a repeated Init read the records afresh, even if Get has loaded them
    // before.
    m_Loaded = false;
    LoadRecords();
    DailyRewards.clear();
    for (const DailyRewardData& data : m_DailyRewardsDTO) {
        auto reward = std::make_unique<DailyReward>();
        reward->SetName(data.id);
        reward->Data = data;
        DailyRewards.push_back(std::move(reward));
    }
    CheckClock();
}

void DailyRewardDatabase::LoadRecords() {
    if (m_Loaded)
        return;
    m_Loaded = true;
    m_DailyRewardsDTO = JsonDTO<DailyRewardData>::LoadFromJSON();
}

const DailyRewardData* DailyRewardDatabase::Get(const std::string& id) {
    LoadRecords();
    for (const DailyRewardData& data : m_DailyRewardsDTO)
        if (data.id == id)
            return &data;
    return nullptr;
}

DailyReward* DailyRewardDatabase::FindDay(int day) const {
    for (const std::unique_ptr<DailyReward>& reward : DailyRewards)
        if (reward && reward->Data.day == day)
            return reward.get();
    return nullptr;
}

int DailyRewardDatabase::Cycle(int collected) {
    // The seventh reward still belongs to cycle 0 (6 / 7 = 0) and the eighth opens cycle 1 (7 / 7
    // = 1). For 0 collected, -1 / 7 truncates to 0.
    return std::max(0, (collected - 1) / 7);
}

int DailyRewardDatabase::NextDay(int collected) {
    // After 7 collected this gives 7, after 8 it gives 8 - 7 = 1, and after 0 it gives the
    // optional day 0.
    return collected - 7 * Cycle(collected);
}

int DailyRewardDatabase::Coins(const DailyRewardData& data, int cycle) {
    // In doubles: a long repeat cycle times the step leaves an int's range before the cap.
    const double grown =
        std::trunc(static_cast<double>(data.coins.x) +
                   static_cast<double>(data.coins.z) * static_cast<double>(std::max(cycle, 0)));
    const double most = std::trunc(static_cast<double>(data.coins.y));
    const double coins =
        std::clamp(std::min(grown, most), 0.0, static_cast<double>(DailyRewardData::Limits::MaxCoins));
    return static_cast<int>(coins);
}

std::optional<DailyRewardDatabase::Item>
DailyRewardDatabase::OfferedItem(const DailyRewardData& data, int cycle, const PlayerData& player) {
    // Must hold before cycle is used as an index into unlockItems.
    if (!data.HasItem(cycle))
        return std::nullopt;
    const Vector3& v = data.unlockItems[static_cast<size_t>(cycle)];
    Item item{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.z), 0};
    // An item the catalogue cannot place would unlock nothing the player can see: coins instead.
    const ItemCatalogue* catalogue = ItemCatalogue::Instance();
    if (!catalogue)
        return std::nullopt;
    const auto& pages = catalogue->Pages();
    const auto page = std::find_if(pages.begin(), pages.end(), [&](const TabSettingsData& p) {
        return p.active && p.tab == item.tab && p.page == item.page;
    });
    const std::optional<int> id = catalogue->GetItemIndex(item.tab, item.page, item.index);
    // The page's count is compared here because GetItemIndex only adds the index to the page's
    // start and would run on into the next page's numbers.
    if (page == pages.end() || item.index >= page->count || !id)
        return std::nullopt;
    item.id = *id;
    if (player.IsCustomizationUnlocked(static_cast<PlayerData::Customization>(item.tab), item.id))
        return std::nullopt;
    return item;
}

int64_t DailyRewardDatabase::CollectionStamp(int64_t now, bool testMode) {
    return testMode ? now : WallClock::StartOfDay(now);
}

PushNotification::TimeSpan DailyRewardDatabase::NextRewardDelay(int64_t now, bool testMode) {
    if (testMode)
        return PushNotification::TimeSpan(TestInterval);
    // At 18:00 on a 24-hour day this leaves 6 hours: the day's start plus one day, less the time
    // now.
    return PushNotification::TimeSpan(WallClock::StartOfDay(now) + WallClock::TicksPerDay - now);
}

bool DailyRewardDatabase::ApplyClockRule(PlayerData& player, int64_t now) {
    // An equal time is not a clock set back: a collection exactly at midnight, or any in test
    // mode, leaves a stamp equal to its own moment.
    if (now >= player.LastDayStamp)
        return false;
    player.LastDayStamp = now;
    return true;
}

void DailyRewardDatabase::CheckClock() {
    PlayerData* player = PlayerData::Instance();
    if (!player)
        return;
    // Kept for the warning, since the rule overwrites the stamp with the present time.
    const int64_t stamp = player->LastDayStamp;
    const int64_t now = WallClock::NowTicks();
    if (!ApplyClockRule(*player, now))
        return;
    Log::Warning("Daily rewards: the clock reads " +
                 std::to_string((stamp - now) / WallClock::TicksPerSecond) +
                 " s before the day of the last collection; the next reward is due " +
                 (TestMode() ? "in 2 minutes." : "in 24 hours."));
    // Reached only when the stamp moved, so a normal start writes no save here.
    SaveSystem::Save();
}

} // namespace pz
