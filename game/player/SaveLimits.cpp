// The only place the save check reads the catalogue and the content; SaveRepair itself works on
// the limits alone.
#include <vector>

#include "engine/core/Log.h"
#include "game/data/JsonDTO.h"
#include "game/data/LevelPackSettings.h"
#include "game/data/ProgressionSettings.h"
#include "game/data/TabSettingsData.h"
#include "game/player/ItemCatalogue.h"
#include "game/player/SaveRepair.h"

namespace pz {
namespace {

// Items are numbered across the tab's pages 0, 1, ... as far as they run unbroken, the rule of
// the catalogue's GetFirstIndex.
void CountItems(const std::vector<TabSettingsData>& pages, SaveLimits& limits) {
    if (pages.empty())
        return;
    for (int tab = 0; tab < PlayerData::CustomizationCount; ++tab) {
        int count = 0;
        for (int page = 0;; ++page) {
            const TabSettingsData* found = nullptr;
            for (const TabSettingsData& data : pages)
                if (data.tab == tab && data.page == page && data.active) {
                    found = &data;
                    break;
                }
            if (!found || found->count < 0)
                break;
            count += found->count;
        }
        limits.ItemCount[static_cast<size_t>(tab)] = count;
    }
}

void CountLevels(SaveLimits& limits) {
    if (!JsonDTO<ProgressionSettings>::ReadsWithoutFaults() ||
        !JsonDTO<LevelPackSettings>::ReadsWithoutFaults()) {
        Log::Warning("Save check: the progression content has faults; the saved level is not checked");
        return;
    }
    const std::vector<ProgressionSettings> progression = JsonDTO<ProgressionSettings>::LoadFromJSON();
    if (progression.empty() || progression.front().levelPackIDs.empty())
        return;
    const std::vector<LevelPackSettings> packs = JsonDTO<LevelPackSettings>::LoadFromJSON();
    long long first = 0, looping = 0;
    const auto& ids = progression.front().levelPackIDs;
    for (size_t i = 0; i < ids.size(); ++i) {
        const LevelPackSettings* pack = nullptr;
        for (const LevelPackSettings& p : packs)
            if (p.LevelPackID == ids[i]) {
                pack = &p;
                break;
            }
        if (!pack)
            return; // the game cannot place any level either; nothing to measure against
        (i == 0 ? first : looping) += static_cast<long long>(pack->levels.size());
    }
    if (first + looping > 0x7FFFFFFF)
        return;
    limits.LevelCount = static_cast<int>(first + looping);
    limits.LevelsLoop = looping > 0;
}

} // namespace

SaveLimits SaveLimits::FromContent() {
    SaveLimits limits;
    // A content fault never removes what the player owns: the items are checked only against a
    // catalogue that loaded clean.
    if (!JsonDTO<TabSettingsData>::ReadsWithoutFaults())
        Log::Warning(
            "Save check: the customization content has faults; the saved items are kept as they are");
    else if (const ItemCatalogue* catalogue = ItemCatalogue::Instance())
        CountItems(catalogue->Pages(), limits);
    else
        CountItems(JsonDTO<TabSettingsData>::LoadFromJSON(), limits);
    CountLevels(limits);
    return limits;
}

} // namespace pz
