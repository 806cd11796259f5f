#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/data/DailyRewardData.h"
#include "game/meta/DailyReward.h"
#include "game/meta/PushNotification.h"

namespace pz {

class PlayerData;

// The daily-reward ladder: the day cards' records and the rules of collecting them. Once per
// local calendar day the player may collect the next card (an optional day 0, then days 1 to
// 7); with the repeat setting the ladder starts again at day 1 with larger amounts. The boot
// sequence loads it by the resource path "DailyRewardDatabase" and calls Init(). Main thread.
//
// The wall clock is the player's and can jump. The record keeps the start of the day of the
// last collection; a clock that reads earlier than that was set back (or the collection was made
// while it ran far ahead). Then no reward is due until a full day from the moment that is seen:
// no reward twice for one day, and a clock put right never locks the ladder for longer than a day.
class DailyRewardDatabase : public Asset {
public:
    static constexpr const char* ResourcePath = "DailyRewardDatabase";
    static constexpr const char* NotificationId = "DailyRewards";
    static constexpr int64_t TestInterval = 120 * 10'000'000LL; // 2 minutes of ticks, test mode

    // A customization item a card offers: its place in the catalogue and its tab-wide id.
    struct Item {
        int tab = 0;
        int page = 0;
        int index = 0; // within the page
        int id = 0;    // within the tab

        bool operator==(const Item&) const = default;
    };

    // The database initialised last; null before Init() or once it has been freed.
    static DailyRewardDatabase* Instance();

    // The day cards' source, one asset per record of the JSON collection, in file order.
    std::vector<std::unique_ptr<DailyReward>> DailyRewards;

    // Becomes Instance(), reads JSON/DailyRewardData.json (faults logged, the rest kept) and
    // builds DailyRewards from it; then applies the clock rule to the current player record.
    void Init();

    // The record with that id, read from the collection on the first call; null when none.
    const DailyRewardData* Get(const std::string& id);
    // The first card of `day`, or null.
    DailyReward* FindDay(int day) const;

    // The ladder's cycle after `collected` rewards: max(0, (collected - 1) / 7).
    static int Cycle(int collected);
    // The day card to collect next after `collected` rewards: collected - 7 * cycle.
    static int NextDay(int collected);
    // Coins of a card in `cycle`: the first cycle's amount plus the step per cycle, up to the most.
    static int Coins(const DailyRewardData& data, int cycle);
    // The item the card offers in `cycle`: one the catalogue knows and `player` does not own yet.
    static std::optional<Item> OfferedItem(const DailyRewardData& data, int cycle, const PlayerData& player);

    // The stamp a collection at `now` leaves: the start of that local day, or `now` in test mode.
    static int64_t CollectionStamp(int64_t now, bool testMode);
    // From `now` to the moment the next reward becomes due after a collection now: the next
    // local midnight, or 2 minutes in test mode.
    static PushNotification::TimeSpan NextRewardDelay(int64_t now, bool testMode);
    // The clock rule: when `now` is earlier than the record's stamp, the stamp moves to `now`,
    // so the next reward is due one interval (a day, 2 minutes in test mode) from now. True when
    // the record changed.
    static bool ApplyClockRule(PlayerData& player, int64_t now);
    // The clock rule on the current record and wall clock; a change is logged and saved.
    static void CheckClock();

private:
    void LoadRecords();

    std::vector<DailyRewardData> m_DailyRewardsDTO;
    bool m_Loaded = false;
};

} // namespace pz
