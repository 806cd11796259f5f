/*
 * Presents one gift from a static description until it is claimed, refused or left. SetReward
 * stores the description, CanProceedToRevealScreen spends it, and SetRevealScreen or
 * PushRevealScreen then loads the menu or restarts the open one through Begin. Begin starts the
 * Display routine, which may wait for the fill box, shows the gift through UnlockGift and brings
 * up the continue button last. The button handlers write the outcome to PlayerData and end in
 * OnContinue, which picks the exit. A claim by video takes a longer way, through the ad and the
 * reward meter's events.
 */
#include "game/screens/RevealScreen.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ads/AdProvider.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/RVReward.h"
#include "game/data/GameSettings.h"
#include "game/flow/GameInstance.h"
#include "game/gameplay/Fracture.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/meta/TabSettings.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/screens/ActiveMenu.h"
#include "game/screens/ChestRoom.h"
#include "game/screens/FillBox.h"

namespace pz {

namespace {

// How far the preview cat leaves the view while a placeholder ad covers the screen: the
// placeholder is drawn over the UI, not over the 3D preview.
constexpr float kPreviewAway = 1000.0f;
// Time the spawned model stays whole on screen before UnlockGift breaks it.
constexpr float kModelRevealSeconds = 1.5f;
constexpr const char* kModelName = "SURPRISE GIFT";
constexpr const char* kModelContext = "The grand prize of the video rewards!";

// Accepts an empty or destroyed reference, so callers can pass optional editor slots unchecked.
void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* go = object.Get())
        go->SetActive(active);
}

} // namespace

// ---- the description ----

void RevealScreen::SetReward(FlowChange::Change exitFlow, const std::string& exitMenuId, bool requireClaim,
                             int tab, int page, int index) {
    s_FlowType = exitFlow;
    s_FlowMenuID = exitMenuId;
    s_RequireClaim = requireClaim;
    s_Tab = tab;
    s_Page = page;
    // -1 asks UnlockGift to pick a locked item. The template strings are emptied as well, since a
    // leftover path would make the screen show a model instead of this item.
    s_UnlockedItem = -1;
    s_UnlockedTemplate.clear();
    s_UnlockedTemplateTrigger.clear();
    if (index >= 0) {
        const CustomizationDatabase* database = CustomizationDatabase::Instance();
        // An index missing from the catalogue is logged and leaves -1 in place, so the player
        // still gets some item of the page.
        const std::optional<int> id = database ? database->GetItemIndex(tab, page, index) : std::nullopt;
        if (id)
            s_UnlockedItem = *id;
        else
            Log::Error("RevealScreen: item " + std::to_string(index) + " of page " + std::to_string(page) +
                       ", tab " + std::to_string(tab) + " is not in the catalogue; a locked item is picked.");
    }
    // Allows one opening; CanProceedToRevealScreen takes the flag back.
    s_Set = true;
}

// The item overload runs first because it clears both template strings; written before that call,
// they would be lost. Tab, page and item stay -1 for a model, which keeps the claim handlers from
// granting an item.
void RevealScreen::SetReward(FlowChange::Change exitFlow, const std::string& exitMenuId, bool requireClaim,
                             const std::string& templatePath, const std::string& trigger) {
    SetReward(exitFlow, exitMenuId, requireClaim, -1, -1, -1);
    s_UnlockedTemplate = templatePath;
    s_UnlockedTemplateTrigger = trigger;
}

// SetReward leaves the callback alone, so it lasts until OnContinue runs it, OnMeterEnd drops it
// or another call replaces it.
void RevealScreen::SetCallback(std::function<void()> callback) {
    s_Callback = std::move(callback);
}

void RevealScreen::ResetForTests() {
    s_Tab = s_Page = s_UnlockedItem = -1;
    s_RequireClaim = s_Set = false;
    s_UnlockedTemplate.clear();
    s_UnlockedTemplateTrigger.clear();
    s_Callback = nullptr;
    s_FlowType = FlowChange::Change::StartNextLevel;
    s_FlowMenuID.clear();
    m_Instance.Reset();
}

bool RevealScreen::CanProceedToRevealScreen() {
    if (!s_Set) {
        Log::Error("Call RevealScreen.SetReward() first.");
        return false;
    }
    // Spent before the checks below, so a refused description is used up too and the next attempt
    // needs a new SetReward.
    s_Set = false;
    const GameSettings* settings = GameSettings::Instance();
    // Switching the progress gift off refuses just the gifts that lead to the next level; other
    // exits pass. Missing settings refuse nothing.
    if (s_FlowType == FlowChange::Change::StartNextLevel && settings && !settings->ProgressGift.Enabled)
        return false;
    // A model has no tab or page, so there is no unlock count to compare.
    if (!s_UnlockedTemplate.empty())
        return true;
    int first = 0, count = 0;
    const int unlocked = TabSettings::GetUnlockCount(s_Tab, s_Page, first, count);
    // A page with 8 of 9 items unlocked may be shown, one with 9 of 9 may not, even when the
    // caller named a certain item.
    return unlocked < count;
}

bool RevealScreen::SetRevealScreen() {
    if (!CanProceedToRevealScreen())
        return false;
    // An open screen is restarted in place and reads the new static description, so the menu is
    // not loaded a second time.
    if (RevealScreen* open = Instance())
        open->Begin();
    else
        FlowChange::Set(FlowChange::Change::Replace, SceneName);
    return true;
}

bool RevealScreen::PushRevealScreen(CanvasGroup* hideRoot) {
    if (!CanProceedToRevealScreen())
        return false;
    if (RevealScreen* open = Instance())
        open->Begin();
    else
        FlowChange::Set(FlowChange::Change::Push, SceneName, hideRoot);
    return true;
}

std::vector<int> RevealScreen::GetCustomizationIndiciesAvailable(int tab, int page) {
    std::vector<int> out;
    const CustomizationDatabase* database = CustomizationDatabase::Instance();
    const PlayerData* player = PlayerData::Instance();
    // The tab indexes the player's unlock lists below, so it is range-checked here; the -1 of a
    // model reward gives an empty list.
    if (!database || !player || tab < 0 || tab >= PlayerData::CustomizationCount)
        return out;
    const std::optional<int> first = database->GetFirstIndex(tab, page);
    const TabSettingsData* data = database->GetTab(tab, page);
    if (!first || !data)
        return out;
    const std::vector<int>& unlocked = player->UnlockedCustomization[static_cast<size_t>(tab)];
    // Ids are tab-wide. With a first index of 9, a count of 3 and item 10 unlocked, the result is
    // 9 and 11.
    for (int id = *first; id < *first + data->count; ++id)
        if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end())
            out.push_back(id);
    return out;
}

void RevealScreen::BindToRewardMeter() {
    RVReward::BindRevealScreen([](const RVReward::Gift& gift, std::function<void()> closed) {
        // The exit matches how the meter was opened: back into the running game, or back to the
        // menu below.
        const FlowChange::Change exit =
            gift.resumeGame ? FlowChange::Change::ResumeGame : FlowChange::Change::Pop;
        if (gift.last)
            SetReward(exit, "", false, gift.templateName, gift.trigger);
        else
            SetReward(exit, "", false, gift.tab, gift.page, gift.item);
        // The callback is stored after the push has succeeded, so a refused gift leaves no stale
        // closed handler for a later screen. The return value tells the meter whether the gift is
        // being shown.
        if (!PushRevealScreen(ActiveMenu::CanvasGroup()))
            return false;
        SetCallback(std::move(closed));
        return true;
    });
}

// ---- the screen ----

void RevealScreen::OnFirstStart() {
    Begin();
}

// Runs on first start and again whenever a new reward arrives while the screen is open, so it
// undoes whatever the previous gift left: its routines, flags, model and panels.
void RevealScreen::Begin() {
    StopAllRoutines();
    m_Leaving = false;
    m_Claiming = false;
    m_GiftShowing = false;
    if (GameObject* model = m_SpawnedModel.Get())
        pz::Destroy(model);
    m_SpawnedModel.Reset();
    SetActive(m_ContinueButton, false);
    SetActive(m_RevealPanel, false);
    SetActive(m_FillBoxPanel, false);
    // Subscribes once per component. A restart that subscribed again would make the meter handlers
    // run twice for one event.
    if (!m_Listening) {
        m_Listening = true;
        m_Subscriptions +=
            RVReward::OnStart.Subscribe([this](const std::string& id, bool) { OnMeterStart(id); });
        m_Subscriptions += RVReward::OnReveal.Subscribe([this](const std::string& id) { OnMeterReveal(id); });
        m_Subscriptions +=
            RVReward::OnEnd.Subscribe([this](const std::string& id, bool unlock) { OnMeterEnd(id, unlock); });
        m_Subscriptions +=
            RVReward::OnCancel.Subscribe([this](const std::string& id) { OnMeterEnd(id, false); });
    }
    m_Instance = this;
    // The new run number makes a Display or UnlockGift still holding the old one stop at its next
    // check.
    StartRoutine(Display(this, ++m_Run));
}

// Static, with a Ref in place of this, because the screen can be destroyed while the routine
// waits. After a wait, both the reference and the run number must be checked before self is used.
Routine RevealScreen::Display(Ref<RevealScreen> self, int run) {
    co_await WaitForEndOfFrame();
    if (!self || self->m_Run != run)
        co_return;
    bool reveal = true;
    if (FillBox* box = self->m_FillBox.Get()) {
        SetActive(self->m_FillBoxPanel, true);
        SetActive(self->m_PreviewObject, false);
        // -1 means still filling, 0 filled without reaching the top, 1 full. The value is shared
        // with the callback, so it stays valid even if the routine ends before the box answers.
        auto done = std::make_shared<int>(-1);
        box->ProgressionScreenFill([done](bool full) { *done = full ? 1 : 0; });
        // Also wakes when the box is destroyed. The value is then still -1, which counts as no
        // reveal, instead of waiting forever.
        co_await WaitUntil([done, box = Ref<FillBox>(box)] { return *done >= 0 || !box; });
        if (!self || self->m_Run != run)
            co_return;
        reveal = *done == 1;
    }
    if (reveal)
        co_await UnlockGift(self, run);
    if (!self || self->m_Run != run)
        co_return;
    // Reached with or without a reveal, so the player can always leave. The caption is set before
    // the button appears because it depends on whether a gift is showing.
    co_await WaitForSeconds(self->m_OutroDuration);
    if (self && self->m_Run == run) {
        self->RefreshContinueLabel();
        SetActive(self->m_ContinueButton, true);
    }
}

std::string RevealScreen::ContinueCaption() const {
    // "MAYBE LATER" needs both a visible gift and a required claim; a free gift or a meter that is
    // not yet full reads "CONTINUE".
    return m_GiftShowing && s_RequireClaim ? "MAYBE LATER" : "CONTINUE";
}

void RevealScreen::RefreshContinueLabel() {
    if (Text* label = m_ContinueLabel.Get())
        label->SetText(ContinueCaption());
}

// Shows either the model or the customization item, then the matching claim buttons. Nothing is
// granted here; the item is just previewed, and the button handlers do the unlocking.
Routine RevealScreen::UnlockGift(Ref<RevealScreen> self, int run) {
    SetActive(self->m_FillBoxPanel, false);
    SetActive(self->m_RevealPanel, true);
    self->SetClaimButtons(false);
    SetActive(self->m_NoClaimButton, false);

    if (!s_UnlockedTemplate.empty()) {
        SetActive(self->m_PreviewObject, false);
        // Moves the path and trigger out of the statics, so this model is shown once and a later
        // pass does not find it again.
        const std::string path = std::exchange(s_UnlockedTemplate, {});
        const std::string trigger = std::exchange(s_UnlockedTemplateTrigger, {});
        GameObject* model = Resources::Instantiate(path);
        if (model) {
            // The model takes the place of the preview cat, which is hidden but still marks the
            // spot.
            if (GameObject* preview = self->m_PreviewObject.Get())
                model->GetTransform().SetPosition(preview->GetTransform().Position());
            self->m_SpawnedModel = model;
            if (Animator* animator = model->GetComponentInChildren<Animator>(); animator && !trigger.empty())
                animator->SetTrigger(trigger);
        }
        if (self->m_UnlockNameLabel)
            self->m_UnlockNameLabel->SetText(kModelName);
        if (self->m_UnlockContextLabel)
            self->m_UnlockContextLabel->SetText(kModelContext);
        co_await WaitForSeconds(kModelRevealSeconds);
        if (!self || self->m_Run != run)
            co_return;
        // Fetched again through the reference, since the model may have been destroyed during the
        // wait. A model without a Fracture simply stays whole.
        if (GameObject* spawned = self->m_SpawnedModel.Get())
            if (Fracture* fracture = spawned->GetComponentInChildren<Fracture>())
                fracture->FractureProp();
    } else {
        if (GameObject* preview = self->m_PreviewObject.Get()) {
            preview->SetActive(true);
            if (Animator* animator = preview->GetComponentInChildren<Animator>();
                animator && !self->m_ResetTrigger.empty())
                animator->SetTrigger(self->m_ResetTrigger);
        }
        // The pick is kept in s_UnlockedItem so that the claim grants the very item the player
        // saw. If the page has no locked item left, it stays -1 and the texts, preview and unlock
        // are skipped.
        if (s_UnlockedItem < 0) {
            const std::vector<int> available = GetCustomizationIndiciesAvailable(s_Tab, s_Page);
            if (!available.empty())
                s_UnlockedItem =
                    available[static_cast<size_t>(Random::Range(0, static_cast<int>(available.size())))];
        }
        const CustomizationDatabase* database = CustomizationDatabase::Instance();
        const std::optional<int> first = database ? database->GetFirstIndex(s_Tab, s_Page) : std::nullopt;
        // Names and contexts are listed per page while the item id is tab-wide: item 11 on a page
        // starting at 9 reads entry 2. A missing or short list gives an empty text.
        const int local = s_UnlockedItem - first.value_or(0);
        const auto textAt = [local](const std::vector<std::string>* texts) {
            return texts && local >= 0 && local < static_cast<int>(texts->size())
                       ? (*texts)[static_cast<size_t>(local)]
                       : std::string();
        };
        if (database && s_UnlockedItem >= 0) {
            if (self->m_UnlockNameLabel)
                self->m_UnlockNameLabel->SetText(textAt(database->GetUnlockNames(s_Tab, s_Page)));
            if (self->m_UnlockContextLabel)
                self->m_UnlockContextLabel->SetText(textAt(database->GetUnlockContexts(s_Tab, s_Page)));
        }
        if (PlayerData* player = PlayerData::Instance();
            player && s_Tab >= 0 && s_Tab < PlayerData::CustomizationCount && s_UnlockedItem >= 0) {
            // Copies the equipped set and swaps in the gift for its own tab, so the cat wears it
            // with the rest of the outfit while the equipped items stay unchanged.
            std::vector<int> preview(player->EquippedCustomization.begin(),
                                     player->EquippedCustomization.end());
            preview[static_cast<size_t>(s_Tab)] = s_UnlockedItem;
            player->PreviewCustomization(static_cast<PlayerData::Customization>(s_Tab), preview);
        }
    }
    if (s_RequireClaim)
        self->SetClaimButtons(true);
    else
        SetActive(self->m_NoClaimButton, true);
    // From here OnClaim accepts a press and the caption can offer to wait.
    self->m_GiftShowing = true;
    co_await WaitForFrame();
}

void RevealScreen::Update() {
    GameObject* preview = m_PreviewObject.Get();
    // The cat stands still while hidden or while a spawned model is in its place.
    if (!preview || !preview->ActiveInHierarchy() || m_SpawnedModel)
        return;
    const GameSettings* settings = GameSettings::Instance();
    // The setting is in degrees per second: 30 with a frame of 0.02 s turns the cat by 0.6
    // degrees, so the speed does not depend on the frame rate. Without settings it does not turn.
    const float degrees = (settings ? settings->ModelRotationSpeed : 0.0f) * Time::DeltaTime();
    Transform& t = preview->GetTransform();
    t.SetRotation(Math::Euler(Vector3(0.0f, degrees, 0.0f)) * t.Rotation());
}

void RevealScreen::OnDestroy() {
    m_Subscriptions.Clear();
    // Cleared only if it still points here, so a newer screen that has already registered keeps
    // its entry.
    if (m_Instance.Get() == this)
        m_Instance.Reset();
    if (GameObject* model = m_SpawnedModel.Get())
        pz::Destroy(model);
}

void RevealScreen::SetClaimButtons(bool visible) {
    for (const Ref<GameObject>& button : m_ClaimButtons)
        SetActive(button, visible);
}

// Shifts by a relative offset, so the flag must stop repeats: a cat at height 2 goes to 1002 and
// back to 2, and a second call in the same direction does nothing.
void RevealScreen::MovePreview(bool away) {
    GameObject* preview = m_PreviewObject.Get();
    if (!preview || away == m_PreviewMoved)
        return;
    m_PreviewMoved = away;
    Transform& t = preview->GetTransform();
    t.SetPosition(t.Position() + Vector3(0.0f, away ? kPreviewAway : -kPreviewAway, 0.0f));
}

// ---- buttons ----

void RevealScreen::OnClaim() {
    // Ignores presses during a running ad, while leaving, and before the gift is shown or after it
    // was granted.
    if (m_Claiming || m_Leaving || !m_GiftShowing)
        return;
    m_Claiming = true;
    m_ButtonSFX.Play();
    SetClaimButtons(false);
    // No provider means a placeholder ad, which would not cover the 3D cat.
    if (!AdProvider::Instance())
        MovePreview(true);
    AdsPlayer::Play(true, ClaimId, AdsPlayer::For(this, [](RevealScreen& self, bool watched) {
                        self.OnAdAnswered(watched);
                    }));
}

void RevealScreen::OnAdAnswered(bool watched) {
    // Does nothing if the cat was never moved. Clearing the claiming flag lets the player try
    // again after an unfinished video, for which the buttons come back.
    MovePreview(false);
    m_Claiming = false;
    if (!watched) {
        SetClaimButtons(true);
        return;
    }
    // Granted and saved before the reward meter runs: whatever the meter does next (a gift of its
    // own, or nothing at all), the claimed item is the player's.
    if (PlayerData* player = PlayerData::Instance(); player && s_Tab >= 0 && s_UnlockedItem >= 0) {
        const auto type = static_cast<PlayerData::Customization>(s_Tab);
        player->UnlockCustomization(type, s_UnlockedItem);
        player->TryEquipCustomization(type, s_UnlockedItem);
        player->ShowEquippedCustomization(false);
        // The gift has been paid out, so the progress towards the next one starts from zero in the
        // same save.
        player->ProgressFill = 0.0f;
        SaveSystem::Save();
    }
    // Hiding the gift first turns the caption to "CONTINUE" and blocks a second claim of the same
    // item while the meter runs.
    m_GiftShowing = false;
    RefreshContinueLabel();
    RVReward::Play(ClaimId);
}

// Takes the previewed item off the cat and empties the meter, unlike OnContinue alone, which
// leaves the progress as it is.
void RevealScreen::OnLose() {
    if (m_Claiming || m_Leaving)
        return;
    m_ButtonSFX.Play();
    if (PlayerData* player = PlayerData::Instance()) {
        player->ShowEquippedCustomization(false);
        player->ProgressFill = 0.0f;
        SaveSystem::Save();
    }
    OnContinue();
}

void RevealScreen::OnFreeClaim() {
    if (m_Claiming || m_Leaving)
        return;
    m_ButtonSFX.Play();
    if (PlayerData* player = PlayerData::Instance(); player && s_Tab >= 0) {
        // Without a picked item nothing is unlocked, yet the equipped look is still restored. A
        // model reward skips the whole block because its tab is -1.
        if (s_UnlockedItem >= 0) {
            const auto type = static_cast<PlayerData::Customization>(s_Tab);
            player->UnlockCustomization(type, s_UnlockedItem);
            player->TryEquipCustomization(type, s_UnlockedItem);
        }
        player->ShowEquippedCustomization(false);
        const GameSettings* settings = GameSettings::Instance();
        // Progress gifts are saved at once. With another exit, the daily rewards' AutoSave setting
        // decides, and missing settings count as on.
        if (s_FlowType == FlowChange::Change::StartNextLevel || !settings || settings->DailyRewards.AutoSave)
            SaveSystem::Save();
    }
    OnContinue();
}

void RevealScreen::OnContinue() {
    // A second press during the exit would otherwise run the flow change twice.
    if (m_Leaving)
        return;
    m_Leaving = true;
    m_GiftShowing = false;
    if (s_Callback) {
        // Taken out and cleared before the call, because the callback may open the next gift and
        // store a new one, which clearing afterwards would erase.
        std::function<void()> callback = std::move(s_Callback);
        s_Callback = nullptr;
        callback();
        // The callback may have restarted this screen with a new gift (the reward meter's).
        if (!m_Leaving)
            return;
    }
    if (s_FlowType != FlowChange::Change::StartNextLevel) {
        FlowChange::Set(s_FlowType, s_FlowMenuID);
        return;
    }
    // The chest room comes before an interstitial. When it accepts, it takes over the flow and
    // nothing more happens here.
    if (ChestRoom::ProceedToChestRoom())
        return;
    const GameSettings* settings = GameSettings::Instance();
    if (settings && settings->Ads.Timing == GameSettings::AdsSettings::InterstitialTiming::AfterRewards &&
        GameInstance::ShouldShowInterstitial()) {
        if (!AdProvider::Instance())
            MovePreview(true);
        // The next level starts from the ad's callback, whether or not the ad was watched to the
        // end, hence the return below.
        AdsPlayer::Play(false, "InterstitialFillboxReveal",
                        AdsPlayer::For(this, [](RevealScreen& self, bool) {
                            self.MovePreview(false);
                            FlowChange::Set(FlowChange::Change::StartNextLevel);
                        }));
        return;
    }
    FlowChange::Set(FlowChange::Change::StartNextLevel, "");
}

// ---- the reward meter, for the claim's own showing ----

void RevealScreen::OnMeterStart(const std::string& id) {
    // The events report the meter's other showings too; the handlers react to the claim's id
    // alone. The menu is locked until the reveal or the end.
    if (id != ClaimId)
        return;
    if (CanvasGroup* group = ActiveMenu::CanvasGroup())
        group->SetInteractable(false);
}

void RevealScreen::OnMeterReveal(const std::string& id) {
    if (id != ClaimId)
        return;
    RVReward::Hide();
    if (CanvasGroup* group = ActiveMenu::CanvasGroup())
        group->SetInteractable(true);
}

void RevealScreen::OnMeterEnd(const std::string& id, bool unlockReward) {
    if (id != ClaimId)
        return;
    // The claim has settled this gift, so the earlier exit is replaced by the next level and its
    // callback is dropped.
    s_Callback = nullptr;
    s_FlowType = FlowChange::Change::StartNextLevel;
    if (CanvasGroup* group = ActiveMenu::CanvasGroup())
        group->SetInteractable(true);
    // A cancelled showing arrives here as false as well, so it leaves at once. With true the
    // screen stays open for the gift.
    if (!unlockReward)
        OnContinue();
}

} // namespace pz
