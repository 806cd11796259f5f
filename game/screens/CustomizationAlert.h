#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/TabSettingsData.h"

namespace pz {

class CanvasGroup;
class GameObject;

// The badge on the customization menu's button: lit while some tab has an item the player can
// afford. With HideUntilFirstAvailable the whole button stays hidden until the feature is first
// available (something affordable, or more owned than the free items), which is then recorded
// in the player record. Checks every frame; main thread. Keep it outside m_WidgetRoot, which it
// hides.
class CustomizationAlert final : public Component {
public:
    // Editor values.
    Ref<CanvasGroup> m_AlertCanvas; // the badge: alpha 1 lit, 0 off
    Ref<GameObject> m_WidgetRoot;   // the menu's button
    bool HideUntilFirstAvailable = false;

    // Some listed tab has a locked coin item whose price the player's coins cover.
    bool IsAffordable() const;
    // Some listed tab owns more items than the free unlocks of its coin page.
    bool OwnsMoreThanFreeItems() const;
    // The widget is shown and the badge lit.
    bool IsDisplayingAlert() const;

    const std::vector<int>& Tabs() const { return m_Tabs; }
    const std::vector<TabSettingsData>& CoinPages() const { return m_TabSettings; }

protected:
    void OnFirstStart() override; // collects the pages; hides the widget until available
    void Update() override;

private:
    std::vector<int> m_Tabs;                    // tabs that have a page 0
    std::vector<TabSettingsData> m_TabSettings; // coin pages in tab, page order
};

} // namespace pz
