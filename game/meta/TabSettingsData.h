#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/data/ISerializableEntry.h"

namespace pz {

// One page of a customization tab, a record of JSON/TabSettingsData.json. Items are numbered
// per tab across its pages; a page's items are the next `count` indices.
class TabSettingsData : public ISerializableEntry {
public:
    int tab = 0;                   // PlayerData::Customization value
    int page = 0;                  // page within the tab, from 0
    bool active = true;            // only active pages are found by tab and page
    std::string unlockCondition;   // how the page's items are obtained, shown in the menu
    int baseCost = 0;              // price of the first paid item; negative: not sold for coins
    int costIncrease = 0;          // price step per unlocked item
    bool incrementalCosts = false; // selects the price rule of Cost()
    int freeUnlocks = 0;           // unlocked items that do not raise the price
    int count = 0;                 // items on the page

    // "<tab>.<page>".
    std::string GetKey() const override;
    // Price of the next item given how many of the page's items are unlocked. Incremental
    // pages never go below baseCost; the others subtract for unlocks under freeUnlocks.
    int Cost(int unlockCount) const;
    // Sold for coins in the customization menu.
    bool IsCoinPage() const { return baseCost >= 0; }
};

// Absent keys keep their defaults; a value of the wrong type is a content error.
void from_json(const nlohmann::json& j, TabSettingsData& data);

} // namespace pz
