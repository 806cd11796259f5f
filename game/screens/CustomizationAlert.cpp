/*
 * Gathers the catalogue's tabs and coin pages once at first start, then on each frame compares the
 * player's coins with the cheapest price in each tab to light or darken the badge. The first frame
 * that finds something affordable, or more owned than free, sets the feature flag in the player
 * record and saves it. From then on that flag alone keeps the widget shown. Without a catalogue
 * both lists stay empty and both queries answer false.
 */
#include "game/screens/CustomizationAlert.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/screens/TabSelector.h"

namespace pz {

void CustomizationAlert::OnFirstStart() {
    m_Tabs.clear();
    m_TabSettings.clear();
    if (const CustomizationDatabase* database = CustomizationDatabase::Instance()) {
        for (int tab = 0; tab < TabSelector::kTabCount; ++tab) {
            for (int page = 0; page < TabSelector::kMaxPages; ++page) {
                const TabSettingsData* data = database->GetTab(tab, page);
                // A tab's pages are numbered without gaps, so the first missing one ends its scan.
                if (!data)
                    break;
                if (data->IsCoinPage())
                    m_TabSettings.push_back(*data);
            }
            if (database->GetTab(tab, 0))
                m_Tabs.push_back(tab);
        }
    }
    const PlayerData* player = PlayerData::Instance();
    // Only hides, and covers the time before the first Update, which applies the same conditions
    // in both directions.
    if (HideUntilFirstAvailable && player && !player->UnlockedCustomizationFeature && !IsAffordable() &&
        !OwnsMoreThanFreeItems())
        if (GameObject* root = m_WidgetRoot.Get())
            root->SetActive(false);
}

bool CustomizationAlert::IsAffordable() const {
    const PlayerData* player = PlayerData::Instance();
    if (!player)
        return false;
    for (int tab : m_Tabs) {
        // The integer maximum marks a tab with nothing to buy and is tested below, so no balance
        // can match it. With pages at 500 and 300, 350 coins are enough because the lowest price
        // counts.
        int lowest = std::numeric_limits<int>::max();
        for (const TabSettingsData& page : m_TabSettings)
            if (page.tab == tab)
                lowest = std::min(lowest, TabSelector::GetMinimalCost(tab, page.page));
        if (lowest != std::numeric_limits<int>::max() && player->Currency >= lowest)
            return true;
    }
    return false;
}

bool CustomizationAlert::OwnsMoreThanFreeItems() const {
    const PlayerData* player = PlayerData::Instance();
    if (!player)
        return false;
    for (int tab : m_Tabs) {
        // The coin page at the tab's position in the list: the tab's own while each tab has one.
        if (tab < 0 || static_cast<size_t>(tab) >= m_TabSettings.size())
            continue;
        const auto owned = static_cast<int>(player->UnlockedCustomization[static_cast<size_t>(tab)].size());
        // Strictly more: with 3 free unlocks, owning 3 is not enough and owning 4 is.
        if (m_TabSettings[static_cast<size_t>(tab)].freeUnlocks < owned)
            return true;
    }
    return false;
}

void CustomizationAlert::Update() {
    PlayerData* player = PlayerData::Instance();
    if (!player)
        return;
    const bool affordable = IsAffordable();
    if (CanvasGroup* alert = m_AlertCanvas.Get())
        alert->SetAlpha(affordable ? 1.0f : 0.0f);
    // Testing the flag here keeps the save to a single frame instead of repeating it while the
    // condition holds.
    if ((affordable || OwnsMoreThanFreeItems()) && !player->UnlockedCustomizationFeature) {
        player->UnlockedCustomizationFeature = true;
        SaveSystem::Save();
    }
    if (GameObject* root = m_WidgetRoot.Get()) {
        const bool shown = !HideUntilFirstAvailable || player->UnlockedCustomizationFeature;
        if (root->ActiveSelf() != shown)
            root->SetActive(shown);
    }
}

bool CustomizationAlert::IsDisplayingAlert() const {
    const GameObject* root = m_WidgetRoot.Get();
    const CanvasGroup* alert = m_AlertCanvas.Get();
    // Exact equality works because Update writes exactly 1 or 0. A hidden parent also counts as
    // not displaying.
    return root && root->ActiveInHierarchy() && alert && alert->Alpha() == 1.0f;
}

} // namespace pz
