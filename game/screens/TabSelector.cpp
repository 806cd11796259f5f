/*
 * Runs the customization menu, where items are laid out in tabs and pages, equipped by a press or
 * bought at random for coins. OnFirstStart picks a page, and PopulatePage maps its items onto a
 * fixed row of reused slots, then refreshes the purchase button. What the cat wears on screen is
 * kept in m_EquippedPreview, apart from the player's saved equipment, so locked items can be tried
 * on. A purchase blocks input until OnPurchaseFinished, reached from an animation event or
 * directly. OnDestroy restores the look and the camera and reports changed equipment.
 */
#include "game/screens/TabSelector.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdProvider.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/GA.h"
#include "game/ads/RVReward.h"
#include "game/data/GameSettings.h"
#include "game/flow/FlowChange.h"
#include "game/gameplay/controls/SwipeDetector.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/meta/HapticFeedbackManager.h"
#include "game/meta/TabSettings.h"
#include "game/player/SaveSystem.h"
#include "game/player/Wallet.h"
#include "game/widgets/AnimationCallback.h"
#include "game/widgets/CoinRoller.h"
#include "game/widgets/PageIndicator.h"
#include "game/widgets/ToggleGroup.h"

namespace pz {
namespace {

using Customization = PlayerData::Customization;

const CustomizationDatabase* Catalogue() {
    return CustomizationDatabase::Instance();
}

// Null for a missing catalogue, a negative page or a page that does not exist, so callers use it
// as an existence test, for example on the page before the first.
const TabSettingsData* Page(int tab, int page) {
    const CustomizationDatabase* database = Catalogue();
    return database && page >= 0 ? database->GetTab(tab, page) : nullptr;
}

Customization TabType(int tab) {
    return static_cast<Customization>(tab);
}

// Turns the fixed per-tab array into the list that PreviewCustomization takes.
std::vector<int> AsIds(const std::array<int, TabSelector::kTabCount>& set) {
    return {set.begin(), set.end()};
}

void Save() {
    SaveSystem::Save();
}

} // namespace

// ---- catalogue questions ----

int TabSelector::GetPageCount(int tab) {
    int pages = 0;
    // Pages are counted from 0 up to the first gap, so a page after a missing one is not counted.
    // kMaxPages bounds the search.
    while (pages < kMaxPages && Page(tab, pages))
        ++pages;
    return pages;
}

int TabSelector::GetMinimalCost(int tab, int page) {
    const TabSettingsData* data = Page(tab, page);
    // The largest int stands for "nothing to buy here", so a plain comparison with the player's
    // coins turns down such pages, fully unlocked ones included.
    if (!data || !data->IsCoinPage())
        return std::numeric_limits<int>::max();
    int firstIndex = 0;
    int pageCount = 0;
    const int unlocked = TabSettings::GetUnlockCount(tab, page, firstIndex, pageCount);
    if (unlocked >= pageCount)
        return std::numeric_limits<int>::max();
    // The price depends on how many items are already unlocked: with 3 owned, Cost(3) is the price
    // of the fourth, whichever item it turns out to be.
    return data->Cost(unlocked);
}

// ---- opening and closing ----

void TabSelector::OnFirstStart() {
    PlayerData* player = PlayerData::Instance();
    // Leaves before m_Opened is set, so OnDestroy neither touches the equipment nor sends events
    // for a menu that never opened.
    if (!player || !Catalogue()) {
        Log::Error("TabSelector: the customization menu needs a player record and the catalogue; it closes.");
        FlowChange::Set(FlowChange::Change::Pop);
        return;
    }
    // The equipment on entry, compared in OnDestroy to find what changed.
    m_InitialEquipment = player->EquippedCustomization;
    m_Subscriptions += SwipeDetector::OnSwipe.Subscribe([this](const std::string& id) { OnSwipe(id); });

    m_CoinTabs.clear();
    for (const TabSettingsData& data : Catalogue()->CustomizationsDTO)
        if (data.IsCoinPage())
            m_CoinTabs.push_back(data);

    if (GameSettings* settings = GameSettings::Instance())
        if (Text* label = m_RewardedVideoCoinLabel.Get())
            label->SetText(std::to_string(settings->Ads.RewardedVideoCoins));

    m_SlotButtons.clear();
    // One entry per icon, null where no Button is found above it, so slot i and icon i always
    // belong together.
    for (const Ref<Image>& icon : m_ButtonIcons)
        m_SlotButtons.emplace_back(icon ? icon->GetGameObject().GetComponentInParent<Button>() : nullptr);

    UseMenuCamera(true);
    // Sets m_SelectedTab and m_SubPage, which PopulatePage needs further down.
    ChooseFirstPage();
    m_EquippedPreview = player->EquippedCustomization;
    // Hides the tabs that have no first page in the catalogue.
    for (int tab = 0; tab < kTabCount && tab < static_cast<int>(m_Tabs.size()); ++tab)
        if (ToggleGroup* toggle = m_Tabs[static_cast<size_t>(tab)].Get())
            toggle->GetGameObject().SetActive(Page(tab, 0) != nullptr);
    PopulatePage(m_SelectedTab, m_SubPage);

    m_Subscriptions +=
        AnimationCallback::OnTrigger.Subscribe([this](const std::string& key) { OnAnimationEvent(key); });
    if (!m_ResetTrigger.empty())
        if (GameObject* preview = m_PreviewObject.Get())
            if (Animator* animator = preview->GetComponentInChildren<Animator>())
                animator->SetTrigger(m_ResetTrigger);
    player->ShowEquippedCustomization(false);
    // Both handlers concern the coin video's showing and ignore other ids. The cat moves away when
    // the meter reveals, and returns at an end that brings a gift.
    m_Subscriptions += RVReward::OnReveal.Subscribe([this](const std::string& id) {
        if (id == kEarnCoins)
            MovePreview(true);
    });
    m_Subscriptions += RVReward::OnEnd.Subscribe([this](const std::string& id, bool gift) {
        if (id == kEarnCoins && gift)
            MovePreview(false);
    });
    m_Opened = true;
}

// Opens the menu where the player can buy something. Tabs and pages are searched in order and the
// first affordable page wins: with 500 coins and next prices of 800 and 400 on the first two
// pages, the second one opens.
void TabSelector::ChooseFirstPage() {
    const PlayerData* player = PlayerData::Instance();
    m_SubPage = -1;
    int chosenTab = -1;
    int chosenPage = -1;
    for (int tab = 0; tab < kTabCount && chosenTab < 0; ++tab) {
        for (int page = 0; page < kMaxPages; ++page) {
            const TabSettingsData* data = Page(tab, page);
            // Ends the search of this tab at the first missing or non-coin page; coin pages behind
            // it are not looked at.
            if (!data || !data->IsCoinPage())
                break;
            if (player->Currency >= GetMinimalCost(tab, page)) {
                chosenTab = tab;
                chosenPage = page;
                break;
            }
            // Notes the page that holds an equipped item, for the case that no page turns out to
            // be affordable. The range is half open: first index 9 and 3 items cover 9 to 11.
            if (m_SubPage == -1) {
                int firstIndex = 0;
                int pageCount = 0;
                TabSettings::GetUnlockCount(tab, page, firstIndex, pageCount);
                const int equipped = player->EquippedCustomization[static_cast<size_t>(tab)];
                if (equipped >= firstIndex && equipped < firstIndex + pageCount)
                    m_SubPage = page;
            }
        }
    }
    if (chosenTab >= 0) {
        m_SelectedTab = chosenTab;
        m_SubPage = chosenPage;
    } else {
        // Nothing affordable: the first tab, on the page remembered for the equipped item when it
        // has one there.
        m_SelectedTab = 0;
        // Also catches the -1 left when no equipped item was found, since a negative page does not
        // exist.
        if (!Page(0, m_SubPage))
            m_SubPage = 0;
    }
    if (m_SelectedTab < static_cast<int>(m_Tabs.size()))
        if (ToggleGroup* toggle = m_Tabs[static_cast<size_t>(m_SelectedTab)].Get())
            toggle->OnPress();
}

void TabSelector::OnQuitScreen() {
    // The camera goes back before the menu is popped. OnDestroy does it again, which changes
    // nothing because the displaced camera has been forgotten by then.
    UseMenuCamera(false);
    FlowChange::Set(FlowChange::Change::Pop);
}

void TabSelector::OnDestroy() {
    UseMenuCamera(false);
    m_Subscriptions.Clear();
    PlayerData* player = PlayerData::Instance();
    if (!player || !m_Opened)
        return;
    // Takes off any locked item that was just being tried on.
    player->ShowEquippedCustomization(false);
    static const char* const events[kTabCount] = {
        "Equipped:Skin:", "Equipped:Accessory:", "Equipped:Animation:"};
    for (int tab = 0; tab < kTabCount; ++tab) {
        const int equipped = player->EquippedCustomization[static_cast<size_t>(tab)];
        // Tabs that end as they began send nothing. Trying several items and returning to the
        // first counts as no change.
        if (equipped == m_InitialEquipment[static_cast<size_t>(tab)])
            continue;
        char index[16];
        // Pads to two digits: item 7 in tab 0 is sent as "Equipped:Skin:07".
        std::snprintf(index, sizeof index, "%02d", equipped);
        GA::DesignEvent(std::string(events[tab]) + index);
    }
}

void TabSelector::UseMenuCamera(bool use) {
    Camera* menu = m_MenuCamera.Get();
    if (!menu)
        return;
    if (use) {
        Camera* main = Camera::Main();
        // The menu camera is never stored as the displaced one, so a repeated call keeps the
        // camera to return to. Without this test it would disable itself and be handed back later.
        if (main && main != menu) {
            m_DisplacedCamera = Ref<Camera>(main);
            main->SetEnabled(false);
        }
        menu->GetGameObject().SetActive(true);
        menu->SetEnabled(true);
        return;
    }
    menu->GetGameObject().SetActive(false);
    if (Camera* displaced = m_DisplacedCamera.Get())
        displaced->SetEnabled(true);
    m_DisplacedCamera.Reset();
}

// ---- pages ----

void TabSelector::OnValueChanged(int tab) {
    // Refuses the tab already shown, since repopulating would reset it to its first page, and any
    // tab without pages. Nothing changes while a purchase holds the input.
    if (tab == m_SelectedTab || tab < 0 || tab >= kTabCount || !Page(tab, 0) || InputBlocked())
        return;
    HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::Selection);
    m_SelectedTab = tab;
    m_SubPage = 0;
    PopulatePage(m_SelectedTab, m_SubPage);
    Click();
}

void TabSelector::ChangePage(int delta) {
    // Arrows and swipes only offer pages that exist; a stray call past the ends changes nothing.
    const TabSettingsData* target = Page(m_SelectedTab, m_SubPage + delta);
    // A page that exists but has no items counts as an end too, as it does for the arrows in
    // PopulatePage.
    if (delta == 0 || !target || target->count <= 0 || InputBlocked())
        return;
    Click();
    m_SubPage += delta;
    PopulatePage(m_SelectedTab, m_SubPage);
}

void TabSelector::OnSwipe(const std::string& id) {
    // Swipes obey the same limits as the arrows: where an arrow is hidden, swiping that way does
    // nothing.
    const auto shown = [](const Ref<GameObject>& arrow) { return arrow && arrow->ActiveSelf(); };
    if (id == kRightSwipe && shown(m_NextPageArrow))
        ChangePage(1);
    else if (id == kLeftSwipe && shown(m_PreviousPageArrow))
        ChangePage(-1);
}

// Redraws the whole page from the catalogue and the player record. m_SelectedTab and m_SubPage
// must already match the arguments, because RefreshPurchaseButton reads those fields.
void TabSelector::PopulatePage(int tab, int page) {
    const PlayerData* player = PlayerData::Instance();
    const TabSettingsData* data = Page(tab, page);
    if (!player || !data)
        return;
    if (Text* condition = m_UnlockCondition.Get())
        condition->SetText(data->unlockCondition);
    const TabSettingsData* next = Page(tab, page + 1);
    const TabSettingsData* previous = Page(tab, page - 1);
    if (GameObject* arrow = m_NextPageArrow.Get())
        arrow->SetActive(next && next->count > 0);
    if (GameObject* arrow = m_PreviousPageArrow.Get())
        arrow->SetActive(previous && previous->count > 0);

    // Base for turning a slot into a tab-wide item index; OnButtonPressed and OnRandomPurchase
    // rely on the value of the page drawn last.
    m_FirstIndex = Catalogue()->GetFirstIndex(tab, page).value_or(0);
    if (PageIndicator* indicator = m_PageIndicator.Get()) {
        indicator->InitDisplay(GetPageCount(tab));
        indicator->SetValue(page);
    }

    const std::vector<std::string>* icons = Catalogue()->GetIcons(tab, page);
    const int equipped = player->EquippedCustomization[static_cast<size_t>(tab)];
    m_SelectedButton.Reset();
    for (size_t i = 0; i < m_ButtonIcons.size(); ++i) {
        // A slot needs both an icon and a place within the page's count: with 9 slots, 7 icons and
        // a count of 6, the first 6 are shown and the others hidden.
        const bool exists = icons && i < icons->size() && static_cast<int>(i) < data->count;
        SetSlotShown(i, exists);
        if (!exists)
            continue;
        // With a first index of 9, slot 2 shows item 11.
        const int index = m_FirstIndex + static_cast<int>(i);
        const bool unlocked = player->IsCustomizationUnlocked(TabType(tab), index);
        if (Image* icon = m_ButtonIcons[i].Get())
            icon->SetSprite((*icons)[i]);
        Button* button = m_SlotButtons[i].Get();
        // A locked item can be pressed only where trying it on is allowed.
        if (button)
            button->SetInteractable(unlocked || m_AllowLockedPreview);
        if (Animator* animator = button ? button->GetGameObject().GetComponent<Animator>() : nullptr) {
            // Slots are reused between pages, so the animator is reset before it gets the state of
            // the new item.
            animator->SetTrigger(kReset);
            animator->SetBool(kUnlocked, unlocked);
            animator->SetBool(kSelected, index == equipped);
        }
        if (index == equipped)
            m_SelectedButton = m_SlotButtons[i];
    }
    RefreshPurchaseButton();
    if (Button* watch = m_WatchAdButton.Get())
        watch->GetGameObject().SetActive(data->IsCoinPage());
}

void TabSelector::RefreshPurchaseButton() {
    Button* purchase = m_PurchaseRandom.Get();
    const PlayerData* player = PlayerData::Instance();
    const TabSettingsData* data = Page(m_SelectedTab, m_SubPage);
    int firstIndex = 0;
    int pageCount = 0;
    const int unlocked = TabSettings::GetUnlockCount(m_SelectedTab, m_SubPage, firstIndex, pageCount);
    // The button is hidden on pages not sold for coins and on fully unlocked ones. The cost then
    // becomes the largest int, so that OnRandomPurchase cannot pass with an old price.
    if (!purchase || !player || !data || !data->IsCoinPage() || unlocked >= pageCount) {
        if (purchase)
            purchase->GetGameObject().SetActive(false);
        m_PurchaseCost = std::numeric_limits<int>::max();
        return;
    }
    purchase->GetGameObject().SetActive(true);
    m_PurchaseCost = data->Cost(unlocked);
    for (const Ref<Text>& label : m_ButtonPriceLabels)
        if (Text* text = label.Get())
            text->SetText(std::to_string(m_PurchaseCost));
    // Stays visible but disabled while the coins are short, so the player can still read the
    // price.
    purchase->SetInteractable(player->Currency >= m_PurchaseCost);
}

// ---- items ----

void TabSelector::OnButtonPressed(Button* button) {
    PlayerData* player = PlayerData::Instance();
    if (!button || !player || InputBlocked())
        return;
    // One past the last slot means no match was found.
    size_t pressed = m_SlotButtons.size();
    for (size_t i = 0; i < m_SlotButtons.size(); ++i) {
        // The loop covers all shown slots, not just the pressed one, so the earlier selection is
        // cleared in the same pass.
        if (!IsShown(m_SlotButtons[i]))
            continue;
        const bool hit = m_SlotButtons[i].Get() == button;
        SetSelected(i, hit);
        if (hit)
            pressed = i;
    }
    if (pressed == m_SlotButtons.size())
        return;
    HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::Selection);
    if (Animator* animator = button->GetGameObject().GetComponent<Animator>())
        animator->SetTrigger(kPressed);
    m_SelectedIndex = m_FirstIndex + static_cast<int>(pressed);
    const size_t tab = static_cast<size_t>(m_SelectedTab);
    // Equipping succeeds for items the player may wear, and that choice is saved. A locked item at
    // most changes the preview, which is not saved and is undone when the menu closes.
    if (player->TryEquipCustomization(TabType(m_SelectedTab), m_SelectedIndex)) {
        m_EquippedPreview[tab] = m_SelectedIndex;
        player->PreviewCustomization(TabType(m_SelectedTab), AsIds(m_EquippedPreview));
        Save();
    } else if (m_AllowLockedPreview) {
        m_EquippedPreview[tab] = m_SelectedIndex;
        player->PreviewCustomization(TabType(m_SelectedTab), AsIds(m_EquippedPreview));
    }
    Click();
    m_SelectedButton = Ref<Button>(button);
}

// Buys a random locked item of the current page at the current price. The checks, including the
// search for candidates, come before the coins are spent, so a refusal costs nothing.
void TabSelector::OnRandomPurchase() {
    PlayerData* player = PlayerData::Instance();
    const bool shown = m_PurchaseRandom && m_PurchaseRandom->GetGameObject().ActiveInHierarchy();
    if (player && shown && !m_Purchasing && player->Currency < m_PurchaseCost) {
        // The button greys out and says so; a purchase asked for all the same buys nothing.
        HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::Warning);
        Log::Info("Customization: " + std::to_string(m_PurchaseCost) + " coins needed, " +
                  std::to_string(player->Currency) + " owned; nothing bought.");
    }
    if (!player || !shown || player->Currency < m_PurchaseCost || m_Purchasing) {
        // While a purchase is running, finishing it here would unlock the input before its
        // animation ends. Other refusals refresh the button and make sure the input is free.
        if (!m_Purchasing)
            OnPurchaseFinished();
        return;
    }
    const std::vector<std::string>* icons = Catalogue()->GetIcons(m_SelectedTab, m_SubPage);
    std::vector<size_t> candidates;
    // Collects slot numbers, not item ids, and only slots with an icon, so the bought item is one
    // the player can see on this page.
    for (size_t i = 0; i < m_ButtonIcons.size(); ++i)
        if (icons && i < icons->size() &&
            !player->IsCustomizationUnlocked(TabType(m_SelectedTab), m_FirstIndex + static_cast<int>(i)))
            candidates.push_back(i);
    if (candidates.empty()) {
        OnPurchaseFinished();
        return;
    }
    // Saved with the item below, in one write.
    if (!Wallet::Spend(m_PurchaseCost, "purchase", Wallet::Save::Later)) {
        OnPurchaseFinished();
        return;
    }
    // Every way out from here must reach OnPurchaseFinished, which gives the input back.
    BlockInput(true);

    // Draws a position in the candidate list: with candidates 1, 4 and 5, drawing position 2 gives
    // slot 5, and a first index of 9 makes that item 14.
    const size_t slot =
        candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    const int index = m_FirstIndex + static_cast<int>(slot);
    const Customization type = TabType(m_SelectedTab);
    // Unlocked before it is equipped, since a locked item could be refused.
    player->UnlockCustomization(type, index);
    m_EquippedPreview[static_cast<size_t>(m_SelectedTab)] = index;
    player->TryEquipCustomization(type, index);
    m_SelectedIndex = index;
    m_SelectedButton = m_SlotButtons[slot];
    // Clears the old selection on all slots before marking the new item, so two are never
    // highlighted together.
    for (size_t i = 0; i < m_SlotButtons.size(); ++i)
        SetSelected(i, false);
    if (Button* bought = m_SlotButtons[slot].Get()) {
        bought->SetInteractable(true);
        if (Animator* animator = bought->GetGameObject().GetComponent<Animator>())
            animator->SetBool(kUnlocked, true);
    }
    SetSelected(slot, true);

    static const char* const events[kTabCount] = {"Purchase:Skin", "Purchase:Accessory",
                                                  "Purchase:Animation"};
    GA::DesignEvent(events[m_SelectedTab]);
    // One write holds the payment, the unlock and the new equipment, so the save cannot contain
    // the spending without the item.
    Save();
    player->ShowEquippedCustomization(true);
    Click();
    // Input comes back when the purchase animation ends; without one, at once.
    Animator* animator = m_PurchaseAnimator.Get();
    // The trigger is used only if the animator is active and knows it. Otherwise the closing event
    // might never come and the input would stay blocked.
    if (animator && animator->GetGameObject().ActiveInHierarchy() && animator->HasParameter(kPurchase)) {
        // Set before the animation starts, so InputBlocked holds even in a scene without the input
        // group.
        m_Purchasing = true;
        animator->SetTrigger(kPurchase);
    } else {
        OnPurchaseFinished();
    }
}

// Common end of finished and refused purchases; it may be called with no purchase running. The
// refresh takes in the raised unlock count and the lower coin balance, so the next price is right.
void TabSelector::OnPurchaseFinished() {
    m_Purchasing = false;
    RefreshPurchaseButton();
    BlockInput(false);
}

void TabSelector::OnAnimationEvent(const std::string& key) {
    // The subscription receives the keys of other animations too; they are ignored.
    if (key == kPurchaseEvent)
        OnPurchaseFinished();
}

// ---- coins for a video ----

void TabSelector::OnWatchRewardedVideo() {
    if (InputBlocked())
        return;
    Click();
    // Remembered for the callback, so the cat is brought back exactly when this call moved it,
    // whatever the provider is by then.
    const bool lifted = AdProvider::Instance() == nullptr;
    if (lifted)
        MovePreview(true);
    AdsPlayer::Play(true, "CustomizationCoinsAd",
                    AdsPlayer::For(this, [lifted](TabSelector& self, bool watched) {
                        if (lifted)
                            self.MovePreview(false);
                        PlayerData* player = PlayerData::Instance();
                        GameSettings* settings = GameSettings::Instance();
                        // An unfinished video pays nothing, but the cat has already been put back
                        // above.
                        if (!watched || !player || !settings)
                            return;
                        const int amount = settings->Ads.RewardedVideoCoins;
                        Wallet::Credit(amount, "customization video");
                        // After the credit, so a purchase that has just become affordable is
                        // enabled at once.
                        self.RefreshPurchaseButton();
                        if (CoinRoller* roller = self.m_RewardedVideoCoinRoller.Get())
                            roller->RollOut(amount);
                        // Starts the meter showing whose events OnFirstStart listens to for moving
                        // the cat.
                        RVReward::Play(kEarnCoins);
                    }));
}

void TabSelector::MovePreview(bool hidden) {
    GameObject* preview = m_PreviewObject.Get();
    // The offset is relative, so a repeated call in the same direction must be ignored or the cat
    // would drift further each time.
    if (!preview || hidden == m_PreviewHidden)
        return;
    m_PreviewHidden = hidden;
    Transform& t = preview->GetTransform();
    t.SetPosition(t.Position() + Vector3(0.0f, hidden ? kHiddenOffset : -kHiddenOffset, 0.0f));
}

// ---- small helpers ----

Button* TabSelector::SlotButton(size_t i) const {
    // Null for an index past the end as well as for a slot without a button, so callers need one
    // check.
    return i < m_SlotButtons.size() ? m_SlotButtons[i].Get() : nullptr;
}

bool TabSelector::IsShown(const Ref<Button>& button) const {
    return button && button->GetGameObject().ActiveSelf();
}

void TabSelector::SetSlotShown(size_t i, bool shown) {
    // Hiding the button hides the whole slot; where there is none, the icon itself is switched.
    if (Button* button = SlotButton(i))
        button->GetGameObject().SetActive(shown);
    else if (Image* icon = i < m_ButtonIcons.size() ? m_ButtonIcons[i].Get() : nullptr)
        icon->GetGameObject().SetActive(shown);
}

void TabSelector::SetSelected(size_t i, bool selected) {
    if (Button* button = SlotButton(i))
        if (Animator* animator = button->GetGameObject().GetComponent<Animator>())
            animator->SetBool(kSelected, selected);
}

void TabSelector::BlockInput(bool blocked) {
    // The group serves as the input lock: not blocking raycasts means locked, hence the inverted
    // value here and in InputBlocked.
    if (CanvasGroup* group = m_DisableInput.Get())
        group->SetBlocksRaycasts(!blocked);
}

bool TabSelector::InputBlocked() const {
    const CanvasGroup* group = m_DisableInput.Get();
    // Without a group in the scene, a running purchase is the only thing that blocks input.
    return (group && !group->BlocksRaycasts()) || m_Purchasing;
}

void TabSelector::Click() const {
    m_ClickSFX.Play();
}

} // namespace pz
