#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/data/TabSettingsData.h"

namespace pz {

// The editor asset of one customization page: its record plus, per item of the page, the
// icon (a named procedural sprite), the item's name and the line shown under it on the reveal
// screen.
class TabSettings : public Asset {
public:
    TabSettingsData Data;
    std::vector<std::string> icons;
    std::vector<std::string> unlockName;
    std::vector<std::string> unlockContext;

    // How many items of (tab, page) the current player owns. firstIndex receives the tab-wide
    // index of the page's first item and pageCount its item count, as far as they could be
    // computed: 0 when the database, the player record or one of pages 0..page is missing.
    static int GetUnlockCount(int tab, int page, int& firstIndex, int& pageCount);
};

} // namespace pz
