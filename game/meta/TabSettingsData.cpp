/*
 * Reads a customization page record from JSON and derives from it a text key and the price of the
 * page's next item.
 */
#include "game/meta/TabSettingsData.h"

#include <nlohmann/json.hpp>

#include "game/data/JsonFields.h"

namespace pz {

std::string TabSettingsData::GetKey() const {
    return std::to_string(tab) + "." + std::to_string(page);
}

int TabSettingsData::Cost(int unlockCount) const {
    const int k = unlockCount - freeUnlocks;
    // With baseCost 100, costIncrease 50 and freeUnlocks 2, no unlocks give k = -2: 100 here but 0
    // by the rule below. Three unlocks give 150 by both.
    if (incrementalCosts)
        return baseCost + (k > 0 ? k * costIncrease : 0);
    return baseCost + k * costIncrease;
}

void from_json(const nlohmann::json& j, TabSettingsData& data) {
    DTO::RequireObject(j, "a customization page");
    DTO::ReadField(j, "tab", data.tab);
    DTO::ReadField(j, "page", data.page);
    DTO::ReadField(j, "active", data.active);
    DTO::ReadField(j, "unlockCondition", data.unlockCondition);
    DTO::ReadField(j, "baseCost", data.baseCost);
    DTO::ReadField(j, "costIncrease", data.costIncrease);
    DTO::ReadField(j, "incrementalCosts", data.incrementalCosts);
    DTO::ReadField(j, "freeUnlocks", data.freeUnlocks);
    DTO::ReadField(j, "count", data.count);
}

} // namespace pz
