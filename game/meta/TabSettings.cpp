/*
 * Counts the items of one customization page that the player owns, by turning the page into a
 * range of tab-wide item ids and looking each id up in the player's unlocked list.
 */
#include "game/meta/TabSettings.h"

#include <algorithm>

#include "game/meta/CustomizationDatabase.h"
#include "game/player/PlayerData.h"

namespace pz {

int TabSettings::GetUnlockCount(int tab, int page, int& firstIndex, int& pageCount) {
    firstIndex = 0;
    pageCount = 0;
    const CustomizationDatabase* database = CustomizationDatabase::Instance();
    const PlayerData* player = PlayerData::Instance();
    if (!database || !player || tab < 0 || tab >= PlayerData::CustomizationCount || page < 0)
        return 0;

    // Ids run on from page to page: after pages of 4 and 6 items, page 2 starts at 10. A missing
    // page ends the count with firstIndex holding the sum so far.
    for (int p = 0; p < page; ++p) {
        const TabSettingsData* data = database->GetTab(tab, p);
        if (!data)
            return 0;
        firstIndex += data->count;
    }
    const TabSettingsData* data = database->GetTab(tab, page);
    if (!data)
        return 0;
    pageCount = data->count;

    const std::vector<int>& unlocked = player->UnlockedCustomization[static_cast<size_t>(tab)];
    int count = 0;
    for (int id = firstIndex; id < firstIndex + pageCount; ++id)
        if (std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end())
            ++count;
    return count;
}

} // namespace pz
