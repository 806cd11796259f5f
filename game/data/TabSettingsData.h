#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/data/ISerializableEntry.h"

namespace pz {

// One page of a customization tab, a record of JSON/TabSettingsData.json. Items are numbered
// per tab across its pages; a page's items are the next `count` indices. The reader applies the
// content rules (TabSettingsData.cpp): numbers are clamped to the limits below, a page of no
// known tab is left out, one line each.
class TabSettingsData : public ISerializableEntry {
public:
    struct Limits {
        static constexpr int TabCount = 3; // skins, hats, dances (PlayerData::Customization)
        static constexpr int MaxPage = 20;
        static constexpr int MaxCount = 100;    // items of one page
        static constexpr int MaxCost = 1000000; // coins of one price or price step
    };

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
// A page defined twice (the first active one is used, later active ones are dropped) and a tab
// without an active page 0 (it shows no items) are faults, one line each.
void CheckCollection(std::vector<TabSettingsData>& pages, const std::string& file,
                     std::vector<std::string>& faults);

} // namespace pz
