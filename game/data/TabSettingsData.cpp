/*
 * Reads customization pages from JSON, prices their unlocks and checks the loaded list as a whole.
 * A page is identified by tab and page number, so a bad value there rejects the record, while the
 * other numbers are brought into range. The list check first removes repeated active pages and
 * then looks for tabs without a starting page.
 */
#include "game/data/TabSettingsData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/data/JsonFields.h"

namespace pz {

// The dot keeps pairs apart: tab 1, page 12 gives "1.12" and tab 11, page 2 gives "11.2".
std::string TabSettingsData::GetKey() const {
    return std::to_string(tab) + "." + std::to_string(page);
}

// k counts the unlocks beyond the free ones. With incrementalCosts, baseCost 100, costIncrease 20
// and freeUnlocks 3, an unlockCount of 5 costs 140, and any count up to 3 costs 100.
int TabSettingsData::Cost(int unlockCount) const {
    const int k = unlockCount - freeUnlocks;
    if (incrementalCosts)
        return baseCost + (k > 0 ? k * costIncrease : 0);
    return baseCost + k * costIncrease;
}

void from_json(const nlohmann::json& j, TabSettingsData& data) {
    using DTO::Range;
    using Limits = TabSettingsData::Limits;
    DTO::RequireObject(j, "a customization page");
    DTO::ReadField(j, "tab", data.tab);
    // Not clamped, since that would turn the record into a different page and could collide with a
    // real one.
    if (data.tab < 0 || data.tab >= Limits::TabCount) {
        DTO::FieldScope scope("tab");
        DTO::FieldFaults::Fail(std::to_string(data.tab) + " is not a tab (0 to " +
                               std::to_string(Limits::TabCount - 1) + ")");
    }
    DTO::ReadField(j, "page", data.page);
    if (data.page < 0 || data.page > Limits::MaxPage) {
        DTO::FieldScope scope("page");
        DTO::FieldFaults::Fail(std::to_string(data.page) + " is not a page (0 to " +
                               std::to_string(Limits::MaxPage) + ")");
    }
    DTO::ReadField(j, "active", data.active);
    DTO::ReadField(j, "unlockCondition", data.unlockCondition);
    // Negative means not sold for coins; the price rule's sums stay far inside an int.
    DTO::ReadField(j, "baseCost", data.baseCost, Range<int>{-1, Limits::MaxCost});
    DTO::ReadField(j, "costIncrease", data.costIncrease, Range<int>{0, Limits::MaxCost});
    DTO::ReadField(j, "incrementalCosts", data.incrementalCosts);
    // Item indices and unlock counts walk every item of a page.
    DTO::ReadField(j, "count", data.count, Range<int>{1, Limits::MaxCount});
    // Needs count to be read already. With count 12, a freeUnlocks of 15 passes the range but is
    // lowered to 12.
    if (DTO::ReadField(j, "freeUnlocks", data.freeUnlocks, Range<int>{0, Limits::MaxCount}) &&
        data.freeUnlocks > data.count) {
        DTO::FieldFaults::Report("freeUnlocks", std::to_string(data.freeUnlocks) +
                                                    " is more than the page's " + std::to_string(data.count) +
                                                    " items; " + std::to_string(data.count) + " is used");
        data.freeUnlocks = data.count;
    }
}

void CheckCollection(std::vector<TabSettingsData>& pages, const std::string& file,
                     std::vector<std::string>& faults) {
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i].active)
            continue;
        // Looks only at earlier records, so the first active one survives. Inactive records are
        // neither removed nor counted as duplicates.
        for (size_t k = 0; k < i; ++k) {
            if (!pages[k].active || pages[k].tab != pages[i].tab || pages[k].page != pages[i].page)
                continue;
            faults.push_back(file + ": page " + pages[i].GetKey() +
                             ": page: defined more than once; the first one is used");
            pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moved the next record into slot i, and stepping back lets the loop visit
            // it. i is at least 1 here because k is below it, so the unsigned index cannot wrap.
            --i;
            break;
        }
    }
    // An inactive page 0 does not count. This adds fault lines only and leaves the pages as they
    // are.
    for (int tab = 0; tab < TabSettingsData::Limits::TabCount; ++tab) {
        const bool hasFirst = std::any_of(pages.begin(), pages.end(), [&](const TabSettingsData& p) {
            return p.active && p.tab == tab && p.page == 0;
        });
        if (!hasFirst)
            faults.push_back(file + ": tab " + std::to_string(tab) +
                             ": page: no active page 0; the tab shows no items");
    }
}

} // namespace pz
