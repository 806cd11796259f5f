#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "game/data/TabSettingsData.h"
#include "game/meta/TabSettings.h"
#include "game/player/ItemCatalogue.h"

namespace pz {

// The customization catalogue: three tabs (skin, hat, dance), each a sequence of pages whose
// items are numbered across the tab. The boot sequence loads it by the resource path
// "CustomizationDatabase" and calls Init(); it does not change afterwards. Main thread only.
class CustomizationDatabase : public Asset, public ItemCatalogue {
public:
    static constexpr const char* ResourcePath = "CustomizationDatabase";

    // The database initialised last; null before Init() or once it has been freed.
    static CustomizationDatabase* Instance();

    std::vector<Ref<TabSettings>> Customizations;   // page assets: icons, names, contexts
    std::vector<TabSettingsData> CustomizationsDTO; // page records, from JSON at Init()

    // Becomes Instance() (and the player record's ItemCatalogue) and reads CustomizationsDTO from
    // JSON/TabSettingsData.json.
    void Init();

    // The first active record of (tab, page), or null.
    const TabSettingsData* GetTab(int tab, int page) const;
    // Tab-wide index of the first item of `page`: the item counts of pages 0..page-1 summed;
    // no value when one of those pages is missing or page is negative.
    std::optional<int> GetFirstIndex(int tab, int page) const;
    // Tab-wide index of page-local item `index`; no value as for GetFirstIndex.
    std::optional<int> GetItemIndex(int tab, int page, int index) const override;
    const std::vector<TabSettingsData>& Pages() const override { return CustomizationsDTO; }

    // Per-item icons, names and reveal lines of the first active page asset of (tab, page);
    // null after the error "No active customization page found for page <page>, tab <tab>".
    const std::vector<std::string>* GetIcons(int tab, int page) const;
    const std::vector<std::string>* GetUnlockNames(int tab, int page) const;
    const std::vector<std::string>* GetUnlockContexts(int tab, int page) const;

private:
    const TabSettings* FindPageAsset(int tab, int page) const;
};

} // namespace pz
