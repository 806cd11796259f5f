/*
 * Brings a decoded player record back into bounds, changing it in place and logging a warning for
 * each fix. Apply hands one Repairer through three passes, for customization, level progress and
 * counters, and returns the count it gathered. Clean splits id lists into kept and dropped ids,
 * and Sample shortens the dropped ones for the log. Nothing here writes to disk: SaveSystem::Load
 * calls Apply once the record's version matches, and a later save stores the result.
 */
#include "game/player/SaveRepair.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextEscape.h"
#include "game/player/Counter.h"

namespace pz {
namespace {

// Indexed by tab and used in log text only. A tab added without a name here would leave a null
// entry, from which std::string cannot be built.
const char* const TabNames[PlayerData::CustomizationCount] = {"Cat", "Hat", "Dance"};

// Counts and logs the fixes of one record.
class Repairer {
public:
    int Fixes() const { return m_Fixes; }

    void Fix(const std::string& what) {
        ++m_Fixes;
        Log::Warning("Save file: " + what + ".");
    }

    // Both arguments must deduce the same T, so 64-bit fields pass int64_t{0} as their floor.
    template <typename T> void AtLeast(const std::string& field, T& value, T floor) {
        if (value < floor) {
            Fix(field + " " + std::to_string(value) + " is below " + std::to_string(floor) + "; set to " +
                std::to_string(floor));
            value = floor;
        }
    }

    // A counter: from `floor` up to the most the game ever adds up to.
    void Within(const std::string& field, int& value, int floor = 0) {
        AtLeast(field, value, floor);
        if (value > Counter::Max) {
            Fix(field + " " + std::to_string(value) + " is above " + std::to_string(Counter::Max) +
                "; set to " + std::to_string(Counter::Max));
            value = Counter::Max;
        }
    }

private:
    int m_Fixes = 0;
};

// A few of the numbers, so one line stays short whatever the list holds.
std::string Sample(const std::vector<int>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size() && i < 8; ++i)
        out += (i ? "," : "") + std::to_string(ids[i]);
    // Ten ids, 1 to 10, give "[1,2,3,4,5,6,7,8,... (10 in all)]".
    if (ids.size() > 8)
        out += ",... (" + std::to_string(ids.size()) + " in all)";
    return "[" + out + "]";
}

// Keeps the first copy of each id inside [0, count) (any non-negative id when count is
// unknown), in order; the ids dropped go to `dropped`.
std::vector<int> Clean(const std::vector<int>& ids, std::optional<int> count, std::vector<int>& dropped) {
    std::vector<int> kept;
    std::set<int> seen;
    for (int id : ids) {
        // The range tests come first, so only ids in range enter `seen`; insert reports false for
        // a repeat. With count 5, {0,3,3,-1,9} keeps {0,3} and drops {3,-1,9}.
        if (id < 0 || (count && id >= *count) || !seen.insert(id).second)
            dropped.push_back(id);
        else
            kept.push_back(id);
    }
    return kept;
}

void Customization(PlayerData& p, const SaveLimits& limits, Repairer& r) {
    for (size_t tab = 0; tab < p.UnlockedCustomization.size(); ++tab) {
        const std::string name = TabNames[tab];
        std::vector<int>& owned = p.UnlockedCustomization[tab];
        // Item 0 is every player's from the start, even on a tab the catalogue leaves empty.
        const std::optional<int> count =
            limits.ItemCount[tab] ? std::optional<int>(std::max(1, *limits.ItemCount[tab])) : std::nullopt;
        std::vector<int> dropped;
        // The count is at least 1 when known, so a catalogue tab with no items still lets item 0
        // through; otherwise it would be dropped here and added again below, as two fixes.
        std::vector<int> kept = Clean(owned, count, dropped);
        if (!dropped.empty()) {
            r.Fix("UnlockedCustomization[" + name + "] drops " + Sample(dropped) +
                  (count ? " (repeated, or not among the catalogue's " + std::to_string(*count) + " items)"
                         : std::string(" (repeated or negative)")));
            owned = std::move(kept);
        }
        // Must run before the equipped check, whose fallback is item 0: by then that item is sure
        // to be owned.
        if (std::find(owned.begin(), owned.end(), 0) == owned.end()) {
            r.Fix("UnlockedCustomization[" + name + "] lacks item 0, which every player owns; added");
            owned.insert(owned.begin(), 0);
        }
        int& equipped = p.EquippedCustomization[tab];
        // Looked up in the repaired list, so an equipped item that was just dropped is reset too.
        // With {0,2} owned, an equipped 5 becomes 0.
        if (std::find(owned.begin(), owned.end(), equipped) == owned.end()) {
            r.Fix("EquippedCustomization[" + name + "] " + std::to_string(equipped) +
                  " is not an owned item; set to 0");
            equipped = 0;
        }
    }
}

void Progress(PlayerData& p, const SaveLimits& limits, Repairer& r) {
    r.AtLeast("Level", p.Level, 0);
    // A count of 0 is skipped because the last level would come out as -1. With 50 levels and no
    // loop, level 50 becomes 49, as levels count from 0.
    if (limits.LevelCount && *limits.LevelCount > 0 && !limits.LevelsLoop && p.Level >= *limits.LevelCount) {
        const int last = *limits.LevelCount - 1;
        r.Fix("Level " + std::to_string(p.Level) +
              " is past the last level of a progression that does not loop; set to " + std::to_string(last));
        p.Level = last;
    }
    r.Within("Level", p.Level);                   // a looping progression has no last level
    r.Within("NextKeyLevel", p.NextKeyLevel, -1); // -1: not scheduled yet
    // Written as a negated range test so that NaN, which fails every comparison, is caught as
    // well. It then becomes 0, as does -0.2, while 1.7 becomes 1.
    if (!(p.ProgressFill >= 0.0f && p.ProgressFill <= 1.0f)) {
        const float now = p.ProgressFill > 1.0f ? 1.0f : 0.0f;
        char was[32];
        std::snprintf(was, sizeof(was), "%g", static_cast<double>(p.ProgressFill));
        r.Fix(std::string("ProgressFill ") + was + " is outside 0 to 1; set to " + (now == 1.0f ? "1" : "0"));
        p.ProgressFill = now;
    }
}

void Counters(PlayerData& p, Repairer& r) {
    r.Within("Currency", p.Currency);
    r.Within("Keys", p.Keys);
    r.Within("FrontEndDisplays", p.FrontEndDisplays);
    r.Within("OnboardingObjectiveIndex", p.OnboardingObjectiveIndex);
    r.Within("DailyRewardsCollected", p.DailyRewardsCollected);
    r.AtLeast("LastDayStamp", p.LastDayStamp, int64_t{0});
    r.Within("RewardVideoCount", p.RewardVideoCount);
    r.Within("RewardVideoGiftClaimed", p.RewardVideoGiftClaimed);
    // Bound by reference, so the fixes land in the record's own entries. The key comes from the
    // save file, hence the escaping before it reaches the log.
    for (auto& [key, o] : p.Objectives) {
        const std::string field = "Objectives[" + EscapeForLog(key, 64) + "].";
        r.Within(field + "CompletionCount", o.CompletionCount);
        r.AtLeast(field + "CooldownExpiry", o.CooldownExpiry, int64_t{0});
    }
    if (p.ChestProgress) {
        std::vector<int> dropped;
        // No chest count is at hand here, so only negative and repeated ids are dropped.
        std::vector<int> kept = Clean(p.ChestProgress->unlocked, std::nullopt, dropped);
        if (!dropped.empty()) {
            r.Fix("ChestProgress.unlocked drops " + Sample(dropped) + " (repeated or negative chests)");
            p.ChestProgress->unlocked = std::move(kept);
        }
    }
}

} // namespace

int SaveRepair::Apply(PlayerData& record, const SaveLimits& limits) {
    Repairer r;
    Customization(record, limits, r);
    Progress(record, limits, r);
    Counters(record, r);
    return r.Fixes();
}

} // namespace pz
