#pragma once

#include <optional>
#include <vector>

#include "game/data/TabSettingsData.h"

namespace pz {

// What the player record asks of the customization catalogue: the tab-wide id of a page-local
// item. The catalogue (CustomizationDatabase) stands above the record, so it registers a way to
// find itself here instead of being named. Main thread only.
class ItemCatalogue {
public:
    using Finder = const ItemCatalogue* (*)();

    virtual ~ItemCatalogue() = default;
    // Tab-wide index of page-local item `index`; no value when the catalogue cannot place it.
    virtual std::optional<int> GetItemIndex(int tab, int page, int index) const = 0;
    // The catalogue's page records, as loaded.
    virtual const std::vector<TabSettingsData>& Pages() const = 0;

    // The catalogue the registered finder returns; null with none or when it has none.
    static const ItemCatalogue* Instance();
    // Replaces the finder (null: no catalogue). A finder is asked afresh on every call, so it
    // can answer null once its catalogue is gone.
    static void SetFinder(Finder finder);
};

} // namespace pz
