/*
 * Reads daily reward records from JSON and settles conflicts between them. from_json handles one
 * record: id, day and coins are required, while a low coin ceiling or an unusable item is reported
 * and replaced. CheckCollection then works on the whole list, removing repeated ids and days and
 * reporting days without a record. HasItem tells, by the negative marker that ReadItems leaves,
 * whether a cycle has an item or pays coins.
 */
#include "game/data/DailyRewardData.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "game/data/JsonFields.h"

namespace pz {

namespace {
using Limits = DailyRewardData::Limits;

// An entry that names no item: the cycle pays its coins. Entries keep their places, since entry
// c belongs to cycle c.
constexpr Vector3 kNoItem{-1.0f, -1.0f, -1.0f};

void Require(const nlohmann::json& j, const char* key) {
    if (!j.contains(key))
        DTO::FieldFaults::Fail(std::string("required field \"") + key + "\" is missing");
}

void ReadCoins(const nlohmann::json& j, Vector3& coins) {
    DTO::FieldScope scope("coins");
    DTO::RequireObject(j, "coins");
    Require(j, "x");
    const DTO::Range<float> amount{0.0f, Limits::MaxCoins};
    DTO::ReadField(j, "x", coins.x, amount);
    DTO::ReadField(j, "y", coins.y, amount);
    DTO::ReadField(j, "z", coins.z, amount);
    // An absent or smaller ceiling would cut the first cycle's amount, most often to 0.
    if (coins.y < coins.x) {
        DTO::FieldFaults::Report("y", "the most coins " + DTO::FormatNumber(coins.y) +
                                          " is below the first cycle's " + DTO::FormatNumber(coins.x) + "; " +
                                          DTO::FormatNumber(coins.x) + " is used");
        // An x of 50 with a y of 20 ends with y at 50.
        coins.y = coins.x;
    }
}

void ReadItems(const nlohmann::json& j, std::vector<Vector3>& items) {
    DTO::FieldScope scope("unlockItems");
    if (!j.is_array())
        DTO::FieldFaults::Fail(std::string("expected a list, not ") + j.type_name());
    // Starts afresh so that entries held before cannot shift the cycle numbers.
    items.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        DTO::FieldScope index("[" + std::to_string(i) + "]");
        Vector3 item;
        DTO::ReadValue(j[i], item);
        // Truncated to whole numbers where they are used.
        const int tab = static_cast<int>(item.x);
        // Tested after truncation, so 1.9 counts as kind 1.
        if (tab < 0 || tab >= Limits::TabCount) {
            DTO::FieldFaults::Report("x", DTO::FormatNumber(item.x) +
                                              " is not a kind of item (0 skin, 1 hat, 2 dance); cycle " +
                                              std::to_string(i) + " pays coins instead");
            item = kNoItem;
        } else if (item.y < 0.0f || item.z < 0.0f) {
            // When both are negative only y is reported.
            DTO::FieldFaults::Report(item.y < 0.0f ? "y" : "z",
                                     DTO::FormatNumber(item.y < 0.0f ? item.y : item.z) +
                                         " is negative; cycle " + std::to_string(i) + " pays coins instead");
            item = kNoItem;
        }
        // Pushed even when rejected: dropping entry 1 of three would hand entry 2's item to cycle
        // 1.
        items.push_back(item);
    }
}
} // namespace

bool DailyRewardData::HasItem(int cycle) const {
    // The sign is tested before the cast, which would turn -1 into a huge index; a cycle past the
    // end of the list has no item.
    return cycle >= 0 && static_cast<size_t>(cycle) < unlockItems.size() &&
           unlockItems[static_cast<size_t>(cycle)].x >= 0.0f;
}

void from_json(const nlohmann::json& j, DailyRewardData& data) {
    DTO::RequireObject(j, "a daily reward");
    Require(j, "id");
    DTO::ReadField(j, "id", data.id);
    if (data.id.empty()) {
        DTO::FieldScope scope("id");
        DTO::FieldFaults::Fail("must not be empty");
    }
    Require(j, "day");
    DTO::ReadField(j, "day", data.day);
    // Day 0 is accepted, though CheckCollection looks for gaps only from day 1.
    if (data.day < 0 || data.day > Limits::MaxDay) {
        DTO::FieldScope scope("day");
        DTO::FieldFaults::Fail(std::to_string(data.day) + " is not a day of the ladder (0 to " +
                               std::to_string(Limits::MaxDay) + ")");
    }
    DTO::ReadField(j, "active", data.active);
    Require(j, "coins");
    ReadCoins(j.at("coins"), data.coins);
    // Optional: without it the list stays as it was, and a cycle with no entry has no item.
    if (const auto it = j.find("unlockItems"); it != j.end())
        ReadItems(*it, data.unlockItems);
}

void CheckCollection(std::vector<DailyRewardData>& rewards, const std::string& file,
                     std::vector<std::string>& faults) {
    // Repeated ids go first, so a record dropped for its id cannot claim a day from another.
    DTO::DropLaterDuplicates(rewards, file, "record", "id", faults);
    // Each card takes the first record of its day; a later one would never be paid.
    for (size_t i = 0; i < rewards.size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
            if (rewards[k].day != rewards[i].day)
                continue;
            faults.push_back(file + ": record \"" + rewards[i].id + "\": day: day " +
                             std::to_string(rewards[i].day) + " is already given by \"" + rewards[k].id +
                             "\"; the first one is used");
            rewards.erase(rewards.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moved the next record to place i, so stepping back lets the loop look at
            // it; i is at least 1 here because k is below it.
            --i;
            break;
        }
    }
    for (int day = 1; day <= Limits::MaxDay; ++day)
        if (std::none_of(rewards.begin(), rewards.end(),
                         [day](const DailyRewardData& r) { return r.day == day; }))
            faults.push_back(file + ": day " + std::to_string(day) +
                             ": day: no record; its card shows nothing");
}

} // namespace pz
