/*
 * Answers lookups by tab and page from two separate sources: the JSON records give page sizes and
 * thus the tab-wide numbering, while the page assets supply icons, names and reveal lines. Init
 * must run first, as it fills the records and makes this database reachable for the player code.
 * Inactive entries are passed over in both sources.
 */
#include "game/meta/CustomizationDatabase.h"

#include "engine/core/Log.h"
#include "game/data/JsonDTO.h"

namespace pz {

namespace {
// A Ref, so a database freed with its engine reads as gone instead of dangling.
Ref<CustomizationDatabase> s_Instance;
} // namespace

CustomizationDatabase* CustomizationDatabase::Instance() {
    return s_Instance.Get();
}

void CustomizationDatabase::Init() {
    s_Instance = Ref<CustomizationDatabase>(this);
    // Instance() is asked at each lookup instead of capturing this, so the finder yields null once
    // the database is freed.
    ItemCatalogue::SetFinder([]() -> const ItemCatalogue* { return Instance(); });
    CustomizationsDTO = JsonDTO<TabSettingsData>::LoadFromJSON();
}

const TabSettingsData* CustomizationDatabase::GetTab(int tab, int page) const {
    for (const TabSettingsData& data : CustomizationsDTO)
        if (data.tab == tab && data.page == page && data.active)
            return &data;
    // The pointer returned above leads into CustomizationsDTO and holds only until Init replaces
    // the records.
    return nullptr;
}

std::optional<int> CustomizationDatabase::GetFirstIndex(int tab, int page) const {
    if (page < 0)
        return std::nullopt;
    int first = 0;
    // With pages of 4 and 6 items, page 2 starts at 10. Page 0 starts at 0 even without a record
    // of its own.
    for (int p = 0; p < page; ++p) {
        const TabSettingsData* data = GetTab(tab, p);
        if (!data)
            return std::nullopt;
        first += data->count;
    }
    return first;
}

std::optional<int> CustomizationDatabase::GetItemIndex(int tab, int page, int index) const {
    const std::optional<int> first = GetFirstIndex(tab, page);
    if (!first)
        return std::nullopt;
    // The index is not compared with the page's count here; callers that need that check it
    // themselves.
    return *first + index;
}

const TabSettings* CustomizationDatabase::FindPageAsset(int tab, int page) const {
    for (const Ref<TabSettings>& settings : Customizations)
        if (settings && settings->Data.page == page && settings->Data.tab == tab && settings->Data.active)
            return settings.Get();
    Log::Error("No active customization page found for page " + std::to_string(page) + ", tab " +
               std::to_string(tab));
    return nullptr;
}

const std::vector<std::string>* CustomizationDatabase::GetIcons(int tab, int page) const {
    const TabSettings* settings = FindPageAsset(tab, page);
    return settings ? &settings->icons : nullptr;
}

const std::vector<std::string>* CustomizationDatabase::GetUnlockNames(int tab, int page) const {
    const TabSettings* settings = FindPageAsset(tab, page);
    return settings ? &settings->unlockName : nullptr;
}

const std::vector<std::string>* CustomizationDatabase::GetUnlockContexts(int tab, int page) const {
    const TabSettings* settings = FindPageAsset(tab, page);
    return settings ? &settings->unlockContext : nullptr;
}

} // namespace pz
