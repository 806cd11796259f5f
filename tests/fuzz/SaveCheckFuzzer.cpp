// libFuzzer target: a decoded save through the save check. The first four bytes are the limits
// the content would give (items of each tab, 255 meaning unknown; the level count; whether play
// loops), the rest the save file. Besides crashes and sanitizer reports it checks what the check
// promises the game: every bound holds after one repair, a second repair finds nothing, and the
// repaired record saves and loads back the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>

#include "engine/core/Log.h"
#include "game/player/PlayerDataCodec.h"
#include "game/player/SaveRepair.h"

namespace {
void Require(bool holds) {
    if (!holds)
        std::abort();
}

void CheckBounds(const pz::PlayerData& p, const pz::SaveLimits& limits) {
    for (size_t tab = 0; tab < p.UnlockedCustomization.size(); ++tab) {
        const auto& owned = p.UnlockedCustomization[tab];
        const std::optional<int> count = limits.ItemCount[tab];
        std::set<int> seen;
        for (int id : owned) {
            Require(id >= 0 && seen.insert(id).second);
            if (count)
                Require(id < std::max(1, *count));
        }
        Require(seen.count(0) == 1);
        Require(seen.count(p.EquippedCustomization[tab]) == 1);
    }
    Require(p.Level >= 0);
    if (limits.LevelCount && *limits.LevelCount > 0 && !limits.LevelsLoop)
        Require(p.Level < *limits.LevelCount);
    Require(p.NextKeyLevel >= -1);
    Require(p.ProgressFill >= 0.0f && p.ProgressFill <= 1.0f);
    Require(p.Currency >= 0 && p.Keys >= 0 && p.FrontEndDisplays >= 0 && p.OnboardingObjectiveIndex >= 0);
    Require(p.DailyRewardsCollected >= 0 && p.LastDayStamp >= 0);
    Require(p.RewardVideoCount >= 0 && p.RewardVideoGiftClaimed >= 0);
    for (const auto& [key, o] : p.Objectives)
        Require(o.CompletionCount >= 0 && o.CooldownExpiry >= 0);
    if (p.ChestProgress) {
        std::set<int> chests;
        for (int c : p.ChestProgress->unlocked)
            Require(c >= 0 && chests.insert(c).second);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        pz::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size < 4)
        return 0;
    pz::SaveLimits limits;
    for (size_t tab = 0; tab < limits.ItemCount.size(); ++tab)
        if (data[tab % 2] != 255)
            limits.ItemCount[tab] = static_cast<int>((data[tab % 2] + tab * 7) % 256);
    if (data[2] != 255)
        limits.LevelCount = data[2];
    limits.LevelsLoop = (data[3] & 1) != 0;

    auto decoded = pz::PlayerDataCodec::Decode(std::span<const uint8_t>(data + 4, size - 4));
    if (!decoded)
        return 0;
    pz::PlayerData record = decoded.Take();
    pz::SaveRepair::Apply(record, limits);
    CheckBounds(record, limits);

    // Idempotent: the repaired record has nothing left to repair. Compared as bytes, as a NaN
    // float is equal to itself only bit for bit.
    const auto encoded = pz::PlayerDataCodec::Encode(record);
    pz::PlayerData again = record;
    Require(pz::SaveRepair::Apply(again, limits) == 0);
    Require(pz::PlayerDataCodec::Encode(again) == encoded);

    // What the game saves after the repair loads back the same and passes the check.
    auto reloaded = pz::PlayerDataCodec::Decode(encoded);
    Require(static_cast<bool>(reloaded));
    Require(pz::PlayerDataCodec::Encode(reloaded.Value()) == encoded);
    return 0;
}
