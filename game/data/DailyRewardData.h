#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "game/data/ISerializableEntry.h"

namespace pz {

// One card of the daily-reward ladder, a record of JSON/DailyRewardData.json: the coins it pays
// in each cycle of the ladder and, per cycle, the customization item it offers instead. The
// reader applies the content rules (DailyRewardData.cpp): `id`, `day` and `coins.x` must be
// given, amounts are clamped, an item of no known kind is dropped for its cycle, one line each.
class DailyRewardData : public ISerializableEntry {
public:
    struct Limits {
        static constexpr int MaxDay = 7;              // day 0 (optional) and days 1 to 7
        static constexpr int TabCount = 3;            // skins, hats, dances (PlayerData::Customization)
        static constexpr float MaxCoins = 1000000.0f; // per card and per cycle step
    };

    std::string id;
    int day = 0;                      // the card it belongs to, 0 to 7
    bool active = true;               // carried, not used by the logic
    std::vector<Vector3> unlockItems; // per cycle c: x = tab, y = page, z = index within the page
    Vector3 coins;                    // x = cycle 0, y = most, z = added per cycle

    std::string GetKey() const override { return id; }

    // unlockItems[cycle] when that cycle names an item (a dropped entry reads as tab -1).
    bool HasItem(int cycle) const;
};

// Absent keys keep their defaults except the required ones; a value of the wrong type is a
// content error that leaves the record out.
void from_json(const nlohmann::json& j, DailyRewardData& data);
// Duplicate ids and a day given twice (the first one is used, later ones are dropped) and a day
// from 1 to 7 without a card (it shows nothing) are faults, one line each.
void CheckCollection(std::vector<DailyRewardData>& rewards, const std::string& file,
                     std::vector<std::string>& faults);

} // namespace pz
