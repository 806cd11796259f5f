#pragma once

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/data/TabSettingsData.h"
#include "game/meta/AudioInstance.h"
#include "game/player/PlayerData.h"

namespace pz {

class Animator;
class Button;
class Camera;
class CanvasGroup;
class CoinRoller;
class GameObject;
class Image;
class PageIndicator;
class Text;
class ToggleGroup;

// The customization menu: the cat on a turntable beside a grid of item slots for one page of one
// tab (skins, hats, dances). Tab toggles switch tabs, arrows and swipes turn pages; an owned item
// is equipped by a tap (a locked one previewed, when allowed); the random-purchase button buys a
// random locked item of a coin page at the page's price, and the watch-ad button pays coins for a
// rewarded video. It changes the player record at once and saves on every equip, purchase and
// video reward; previews end when the menu closes. While open, the menu's camera stands in for
// the main camera. Main thread.
class TabSelector final : public Component {
public:
    static constexpr int kTabCount = PlayerData::CustomizationCount;
    static constexpr int kMaxPages = 100;
    static constexpr float kHiddenOffset = 1000.0f; // preview lifted out of view under an ad
    // Item slot animator parameters.
    static constexpr const char* kReset = "Reset";
    static constexpr const char* kUnlocked = "Unlocked";
    static constexpr const char* kSelected = "Selected";
    static constexpr const char* kPressed = "Pressed";
    // The purchase button's animator trigger, and the animation event at its end.
    static constexpr const char* kPurchase = "Purchase";
    static constexpr const char* kPurchaseEvent = "PurchaseButton";
    static constexpr const char* kRightSwipe = "CustomizationRightSwipe";
    static constexpr const char* kLeftSwipe = "CustomizationLeftSwipe";
    static constexpr const char* kEarnCoins = "EarnCoins";

    // Editor values.
    std::vector<Ref<ToggleGroup>> m_Tabs;  // one per tab, index = tab
    std::vector<Ref<Image>> m_ButtonIcons; // item slots; each under a button with an animator
    bool m_AllowLockedPreview = false;
    Ref<Button> m_PurchaseRandom;
    Ref<Animator> m_PurchaseAnimator; // plays kPurchase; its end raises kPurchaseEvent
    std::vector<Ref<Text>> m_ButtonPriceLabels;
    AudioInstance m_ClickSFX;
    Ref<CanvasGroup> m_DisableInput; // stops blocking pointer rays while a purchase plays
    Ref<GameObject> m_NextPageArrow;
    Ref<GameObject> m_PreviousPageArrow;
    Ref<Text> m_UnlockCondition;
    Ref<PageIndicator> m_PageIndicator;
    Ref<CoinRoller> m_RewardedVideoCoinRoller;
    Ref<Text> m_RewardedVideoCoinLabel;
    Ref<GameObject> m_PreviewObject;
    std::string m_ResetTrigger;
    Ref<Camera> m_MenuCamera;
    Ref<Button> m_WatchAdButton;

    // Bound to the controls.
    void OnValueChanged(int tab);
    void ChangePage(int delta);
    void OnButtonPressed(Button* button);
    void OnRandomPurchase();
    void OnWatchRewardedVideo();
    void OnQuitScreen();

    // Consecutive pages from 0 that the catalogue finds for `tab`.
    static int GetPageCount(int tab);
    // The page's current price when it is a coin page with a locked item, else the largest int.
    static int GetMinimalCost(int tab, int page);

    int SelectedTab() const { return m_SelectedTab; }
    int SubPage() const { return m_SubPage; }
    int FirstIndex() const { return m_FirstIndex; }
    int SelectedIndex() const { return m_SelectedIndex; }
    int PurchaseCost() const { return m_PurchaseCost; }
    bool InputBlocked() const;
    const std::array<int, kTabCount>& EquippedPreview() const { return m_EquippedPreview; }
    const std::vector<TabSettingsData>& CoinTabs() const { return m_CoinTabs; }
    // The button of item slot i, or null.
    Button* SlotButton(size_t i) const;

protected:
    void OnFirstStart() override; // opening
    void OnDestroy() override;    // previews end; equipped changes are reported

private:
    void ChooseFirstPage();
    void PopulatePage(int tab, int page);
    void RefreshPurchaseButton();
    void OnPurchaseFinished();
    void OnAnimationEvent(const std::string& key);
    void OnSwipe(const std::string& id);
    void MovePreview(bool hidden);
    void SetSlotShown(size_t i, bool shown);
    void SetSelected(size_t i, bool selected);
    void BlockInput(bool blocked);
    void UseMenuCamera(bool use);
    void Click() const;
    bool IsShown(const Ref<Button>& button) const;

    int m_SubPage = 0;
    int m_SelectedTab = 0;
    int m_SelectedIndex = 0;
    int m_PurchaseCost = std::numeric_limits<int>::max();
    int m_FirstIndex = 0;
    Ref<Button> m_SelectedButton;
    std::array<int, kTabCount> m_EquippedPreview{};
    std::array<int, kTabCount> m_InitialEquipment{};
    std::vector<TabSettingsData> m_CoinTabs;
    std::vector<Ref<Button>> m_SlotButtons; // the button above each icon
    Ref<Camera> m_DisplacedCamera;          // the main camera the menu's stands in for
    bool m_PreviewHidden = false;
    bool m_Purchasing = false;
    bool m_Opened = false; // opened with a record and a catalogue
    Subscriptions m_Subscriptions;
};

} // namespace pz
