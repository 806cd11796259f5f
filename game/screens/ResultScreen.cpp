/*
 * Takes a won level's reward from first display to the next screen. OnFirstStart fills the labels
 * from the play session and holds the stars and buttons back until later callbacks release them.
 * OnContinue and OnWatchMovie both finish the trick count and lead to CashInCurrency, the second
 * through the WatchVideo routine, which brings the buttons back when the video was not watched.
 * CashInCurrency settles the player record, rolls the coins and leaves the routing to
 * ProceedToNextScreen, called after the roll or at the reward meter's end. The flags
 * m_WatchingVideo, m_CashedIn and m_Proceeded keep a second press or callback from repeating a
 * stage.
 */
#include "game/screens/ResultScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/GA.h"
#include "game/ads/RVReward.h"
#include "game/ads/ThumbnailCrossPromo.h"
#include "game/data/GameSettings.h"
#include "game/data/LevelSettings.h"
#include "game/flow/FlowChange.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/hud/KeyPanel.h"
#include "game/meta/TabSettings.h"
#include "game/player/Counter.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/player/Wallet.h"
#include "game/screens/ChestRoom.h"
#include "game/screens/FillBox.h"
#include "game/screens/ResultScreenFeedbackList.h"
#include "game/screens/RevealScreen.h"
#include "game/widgets/AnimationCallback.h"
#include "game/widgets/CoinRoller.h"
#include "game/widgets/ColumnLayout.h"

namespace pz {

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* go = object.Get())
        go->SetActive(active);
}

// Without settings, ads count as enabled; the intro's "Ads" bool and ContinueRoot both use this
// answer, so the animation and the buttons agree.
bool AdsEnabled() {
    const GameSettings* settings = GameSettings::Instance();
    return !settings || settings->Ads.Enabled;
}

// The progress gift's page (tab, page), as the settings give it.
void GiftPage(int& tab, int& page) {
    const GameSettings* settings = GameSettings::Instance();
    tab = settings ? static_cast<int>(settings->ProgressGift.CustomizationPage.x) : 0;
    page = settings ? static_cast<int>(settings->ProgressGift.CustomizationPage.y) : 0;
}

// Decides whether the fill box may show: with nothing left to unlock on the gift's page there is
// no gift to fill towards.
bool GiftPageHasLockedItems() {
    int tab = 0, page = 0;
    GiftPage(tab, page);
    return !RevealScreen::GetCustomizationIndiciesAvailable(tab, page).empty();
}

} // namespace

// 2.0 equals its own floor and gives "2x COINS"; 1.5 does not and goes through %g, which drops
// trailing zeros, to give "1.5x COINS".
std::string ResultScreen::MultiplierCaption(float multiplier) {
    char number[32];
    if (std::floor(multiplier) == multiplier)
        std::snprintf(number, sizeof number, "%d", static_cast<int>(multiplier));
    else
        std::snprintf(number, sizeof number, "%g", static_cast<double>(multiplier));
    return std::string(number) + "x COINS";
}

// Publishes the instance first, since ResultScreenFeedbackList looks it up when its own screen
// reference is empty.
void ResultScreen::OnFirstStart() {
    s_Instance = this;
    GameSettings* settings = GameSettings::Instance();
    if (Animator* animator = m_Animator.Get())
        animator->SetBool("Ads", AdsEnabled());
    if (Text* caption = m_CoinMultiplierLabel.Get())
        caption->SetText(MultiplierCaption(settings ? settings->Ads.CoinMultiplier() : 2.0f));

    m_PlayingCrossPromo = false;
    // Both roots start hidden whatever the scene saved; ShowContinueButton or the end of the intro
    // animation brings one back.
    SetActive(m_ContinueNoAdsRoot, false);
    SetActive(m_ContinueWithAdsRoot, false);
    if (ThumbnailCrossPromo* promo = m_ThumbNailCrossPromo.Get())
        m_PlayingCrossPromo = promo->PlayIfAvailable();

    const LevelSettings* level = GameInstance::CurrentLevel();
    if (Text* label = m_LevelLabel.Get())
        label->SetText(level ? level->displayString : "");
    // The level's own reward flag counts only when no fill box is wired. ProceedToNextScreen later
    // adds the other trigger, a full ProgressFill.
    m_TriggerProgressionScreen = !m_FillBox && level && level->progressionReward;

    // Only the base for now: the feedback list raises it line by line, and FinishCount brings it
    // to the total.
    m_Reward = PlaySession::Current().Payout().base;
    // An attempt without a rating shows no star row: three dark stars over a won level read as
    // a failure.
    const bool rated = PlaySession::Current().Stars > 0;
    for (size_t i = 0; i < m_Stars.size(); ++i) {
        // Slots light from the left: a rating of 2 lights slots 0 and 1 and leaves slot 2 dark.
        const bool lit = static_cast<int>(i) < PlaySession::Current().Stars;
        if (CanvasGroup* slot = m_Stars[i].Get()) {
            slot->GetGameObject().SetActive(rated);
            if (Animator* animator = slot->GetComponent<Animator>()) {
                animator->SetBool("In", lit);
                // Frozen at speed 0 so a star does not play its entry while its slot is still
                // transparent; Update starts it once the slot's alpha rises above 0.
                animator->SetSpeed(0.0f);
            }
        }
    }
    SetActive(m_StarRow, rated); // and the card closes up over it
    if (m_InitializeRewardLabel && m_RewardLabel)
        m_RewardLabel->SetText(std::to_string(m_Reward));

    if (FillBox* box = m_FillBox.Get(); box && !GiftPageHasLockedItems()) {
        box->GetGameObject().SetActive(false);
        if (ColumnLayout* layout = m_CardLayout.Get())
            layout->SetReserved(&box->GetGameObject(), false); // it will not show on this visit
    }

    const PlayerData* player = PlayerData::Instance();
    // The collected key is not in the record until CollectKey runs, so the panel is told the sum:
    // 2 keys held and 1 picked up show as 3. The override stays until OnDestroy, so the number
    // does not change when the key is settled.
    KeyPanel::SetOverride((player ? player->Keys : 0) + (PlaySession::Current().CollectedKey ? 1 : 0));

    // Both handlers capture this, so the subscriptions must not outlive the screen; OnDestroy
    // clears them.
    m_Subscriptions +=
        AnimationCallback::OnTrigger.Subscribe([this](const std::string& id) { OnAnimationCallback(id); });
    m_Subscriptions += RVReward::OnEnd.Subscribe([this](const std::string& id, bool) { OnMeterEnd(id); });
    // RVReward::OnCancel needs no listener: a meter that does not show lets the roll's own
    // callback route on.
}

void ResultScreen::Update() {
    if (m_PlayingCrossPromo)
        if (ThumbnailCrossPromo* promo = m_ThumbNailCrossPromo.Get())
            promo->FollowScreen(Gameflow::CurrentScene() == GetGameObject().GetScene());
    // Runs every frame, so a star pauses again if its slot fades back to alpha 0.
    for (const Ref<CanvasGroup>& slot : m_Stars)
        if (CanvasGroup* group = slot.Get())
            if (Animator* animator = group->GetComponent<Animator>())
                animator->SetSpeed(group->Alpha() > 0.0f ? 1.0f : 0.0f);
}

void ResultScreen::OnDestroy() {
    m_Subscriptions.Clear();
    // Reset only while it still points here: another result screen may have registered itself
    // since, and must stay reachable.
    if (s_Instance.Get() == this)
        s_Instance.Reset();
    KeyPanel::ClearOverride();
}

void ResultScreen::OnAnimationCallback(const std::string& id) {
    if (id == "ShowFillbox") {
        if (FillBox* box = m_FillBox.Get(); box && GiftPageHasLockedItems())
            box->GetGameObject().SetActive(true);
    } else if (id == "StarLitUp") {
        // Each star sounds higher than the one before: with the default step of 0.25 the first
        // plays at pitch 1.0 and the second at 1.25. The count moves on only while m_StarHaptics
        // has an entry for the star.
        const float pitch = 1.0f + m_StarPitchIncrease * static_cast<float>(m_RevealedStars);
        // Equal minimum and maximum leave no range to vary in, so the rise from star to star is
        // exact.
        m_StarRevealSFX.MinPitch = m_StarRevealSFX.MaxPitch = pitch;
        m_StarRevealSFX.ApplyPitchingShifting = true;
        m_StarRevealSFX.Play();
        if (m_RevealedStars < static_cast<int>(m_StarHaptics.size())) {
            HapticFeedbackManager::Feedback(m_StarHaptics[static_cast<size_t>(m_RevealedStars)]);
            ++m_RevealedStars;
        }
    } else if (id == "NoAdsAnimationDone" || id == "AdsAnimationDone") {
        // ResultScreenFeedbackList waits for this flag before it starts counting.
        m_AnimationComplete = true;
        // With a single sequence the button root opens as soon as the intro ends, without waiting
        // for the list. The root follows the animation that finished, not the ad settings, and
        // stays closed once payment or a video has begun.
        if (m_SingleAnimationSequence && !m_CashedIn && !m_WatchingVideo) {
            const Ref<GameObject>& root =
                id == "NoAdsAnimationDone" ? m_ContinueNoAdsRoot : m_ContinueWithAdsRoot;
            if (GameObject* go = root.Get(); go && !go->ActiveSelf())
                go->SetActive(true);
        }
    }
}

void ResultScreen::SetReward(int coins) {
    // The clamp holds for every caller, so neither the label nor the later payment sees a negative
    // sum or one above the cap.
    m_Reward = std::clamp(coins, 0, ScoreModel::MaxPayout);
    if (m_RewardLabel)
        m_RewardLabel->SetText(std::to_string(m_Reward));
}

void ResultScreen::ShowReward(bool display) {
    for (const Ref<GameObject>& object : m_RewardObjects)
        SetActive(object, display);
}

GameObject* ResultScreen::ContinueRoot() const {
    return (AdsEnabled() ? m_ContinueWithAdsRoot : m_ContinueNoAdsRoot).Get();
}

void ResultScreen::ShowContinueButton() {
    // Once paid, or while the video plays, the buttons stay away: they are the only way to pay.
    if (m_CashedIn || m_WatchingVideo)
        return;
    if (GameObject* root = ContinueRoot())
        root->SetActive(true);
}

void ResultScreen::FinishCount() {
    // Without a list the tricks are not counted up one by one, but they are paid all the same.
    if (ResultScreenFeedbackList* list = m_FeedbackList.Get())
        list->Finish();
    else
        SetReward(PlaySession::Current().Payout().total);
}

void ResultScreen::OnContinue() {
    if (m_CashedIn || m_WatchingVideo)
        return;
    // Must come before the button is dimmed: if the count has not begun, finishing it also
    // activates the continue root.
    FinishCount();
    m_ContinueSFX.Play();
    HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::LightImpact);
    if (GameObject* root = ContinueRoot())
        if (CanvasGroup* group = root->GetComponent<CanvasGroup>()) {
            group->SetBlocksRaycasts(false);
            group->SetInteractable(false);
            group->SetAlpha(0.4f); // shown spent while the coins roll
        }
    // The whole screen stops taking presses, not just the used button, so the video cannot be
    // chosen during the roll.
    if (CanvasGroup* own = m_CanvasGroup.Get())
        own->SetBlocksRaycasts(false);
    CashInCurrency(false);
}

void ResultScreen::OnWatchMovie() {
    if (m_CashedIn || m_WatchingVideo)
        return;
    // Finishing may activate the continue root, so it runs before both roots are hidden below. It
    // also has to precede m_WatchingVideo, which makes ShowContinueButton refuse.
    FinishCount();
    GameSettings* settings = GameSettings::Instance();
    const float multiplier = settings ? settings->Ads.CoinMultiplier() : 2.0f;
    if (ThumbnailCrossPromo* promo = m_ThumbNailCrossPromo.Get();
        promo && promo->IsPlaying() && !promo->IsPaused())
        promo->Pause();
    m_ContinueSFX.Play();
    HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::LightImpact);
    if (CanvasGroup* own = m_CanvasGroup.Get())
        own->SetInteractable(false);
    // Set before the routine starts, because the routine clears it when the answer arrives.
    m_WatchingVideo = true;
    StartRoutine(WatchVideo(this, multiplier));
    SetActive(m_ContinueNoAdsRoot, false);
    SetActive(m_ContinueWithAdsRoot, false);
}

// Static and working through a Ref, because the screen can be destroyed while the routine is
// suspended; self is tested again after the wait before any member is touched.
Routine ResultScreen::WatchVideo(Ref<ResultScreen> self, float multiplier) {
    KeyPanel::Hide();
    struct Answer {
        bool done = false;
        bool watched = false;
    };
    // Shared by the ad callback, the wait condition and this routine, so the answer stays valid
    // for whichever of them lives longest.
    auto answer = std::make_shared<Answer>();
    // Checked: a screen closed before the video ends hears nothing, and pays nothing.
    AdsPlayer::Play(true, "IncomeMultiplier",
                    AdsPlayer::For(self.Get(), [answer](ResultScreen&, bool watched) {
                        answer->done = true;
                        answer->watched = watched;
                    }));
    co_await WaitUntil([answer] { return answer->done; });
    if (!self)
        co_return;
    self->m_WatchingVideo = false;
    if (self->m_PlayingCrossPromo)
        if (ThumbnailCrossPromo* promo = self->m_ThumbNailCrossPromo.Get())
            promo->Resume();
    if (answer->watched) {
        self->SetReward(PlaySession::Current().Payout().Multiplied(multiplier));
        self->CashInCurrency(true);
        co_return;
    }
    // Not watched: nothing has been paid, so the buttons return and the player can continue
    // without the video or try it again.
    if (GameObject* root = self->ContinueRoot())
        root->SetActive(true);
    if (CanvasGroup* own = self->m_CanvasGroup.Get())
        own->SetInteractable(true);
}

// Picked up or missed, a key level always schedules the next one; on other levels nothing changes.
// CashInCurrency calls this before IncreaseLevel, so the countdown starts from the level as it
// stood when the payout began.
void ResultScreen::CollectKey() {
    PlayerData* player = PlayerData::Instance();
    const GameSettings* settings = GameSettings::Instance();
    const int level = GameInstance::Level();
    if (!player || !settings || !player->IsKeyLevel(level))
        return;
    const GameSettings::KeysSettings& keys = settings->Keys;
    if (PlaySession::Current().CollectedKey) {
        int first = 0, count = 0;
        const int unlocked =
            TabSettings::GetUnlockCount(static_cast<int>(keys.CustomizationPage.x),
                                        static_cast<int>(keys.CustomizationPage.y), first, count);
        // The more items are already unlocked, the further away the next key. At level 10, with a
        // pickup countdown of 3, 2 unlocked items and 1 extra level for each, the next key level
        // is 10 + 3 + 2 * 1 = 15. The 64-bit operands keep the product from overflowing an int
        // before Counter::Add receives it.
        player->NextKeyLevel =
            Counter::Add(level, int64_t{keys.PickupCountdown} +
                                    int64_t{unlocked} * int64_t{keys.CustomizationUnlockCountdown});
        player->Keys = Counter::Add(player->Keys, 1);
        GA::DesignEvent("Keys:Claimed:" + GA::FormatLevel(level));
    } else {
        player->NextKeyLevel = Counter::Add(level, keys.MissCountdown);
        GA::DesignEvent("Keys:Missed:" + GA::FormatLevel(level));
    }
}

void ResultScreen::CashInCurrency(bool rewardMeter) {
    // Both buttons end here; whatever comes twice (a double tap, a late answer) pays nothing more.
    if (m_CashedIn)
        return;
    FinishCount();
    // Set before the first change to the record, so a call that arrives during the payout returns
    // at the top.
    m_CashedIn = true;
    PlayerData* player = PlayerData::Instance();
    // Without a record the screen still routes on; otherwise the player would be stuck here with
    // the buttons spent.
    if (!player) {
        Log::Error("ResultScreen: no player record; nothing is paid.");
        ProceedToNextScreen();
        return;
    }
    CollectKey();
    // Read before IncreaseLevel, so the analytics and the economy log name the level this payout
    // belongs to.
    const int rawLevel = GameInstance::Level();
    const std::string level = GA::FormatLevel(rawLevel);
    const int reward = m_Reward;
    // The balance as it will be after the payment: the credit comes further down, so 100 coins
    // held and 50 earned are reported as 150.
    GA::DesignEvent("Coins:InventoryAtLevel:" + level,
                    static_cast<float>(player->Currency) + static_cast<float>(reward));
    GA::DesignEvent("Coins:EarnedInLevel:" + level, static_cast<float>(reward));
    player->IncreaseLevel();
    player->NotifyObjectiveProgress("EarnCoins", true, {static_cast<float>(reward)}, true);
    // Saved with the level and the key in one write, before the roll: a game ended during the
    // roll restarts with the coins and the level.
    Wallet::Credit(reward, "result");
    // The payout and the key as the save now holds them, so a run's log accounts for every coin.
    EventLog::Write("economy", {{"source", "result"},
                                {"level", rawLevel},
                                {"coins", reward},
                                {"keys", player->Keys},
                                {"nextKeyLevel", player->NextKeyLevel}});

    // A meter that refuses to play turns the flag off, which hands the routing back to the roll's
    // callback. Otherwise the callback does nothing and OnMeterEnd routes on, so the screen does
    // not leave under a running meter.
    if (rewardMeter && !RVReward::Play(MeterId))
        rewardMeter = false;
    m_RewardMeterShown = rewardMeter;
    CoinRoller* roller = m_CoinRoller.Get();
    if (!roller && m_CoinsUpAnimator)
        roller = m_CoinsUpAnimator->GetComponent<CoinRoller>();
    // The roll can finish after the screen is gone, so the callback holds a Ref and also checks
    // for a destruction in progress.
    const Ref<ResultScreen> self(this);
    const auto rolled = [self, rewardMeter] {
        if (ResultScreen* screen = self.Get(); screen && !screen->IsDestroying() && !rewardMeter)
            screen->ProceedToNextScreen();
    };
    // Without a roller there is no animation to wait for, and the callback runs at once so that
    // routing still happens.
    if (roller)
        roller->RollOut(reward, rolled);
    else
        rolled();
}

// The event carries the id of the meter that ended, so another meter's end is ignored, as is one
// this screen did not start.
void ResultScreen::OnMeterEnd(const std::string& id) {
    if (id == MeterId && m_RewardMeterShown)
        ProceedToNextScreen();
}

void ResultScreen::StopCrossPromo() {
    if (!m_PlayingCrossPromo)
        return;
    if (ThumbnailCrossPromo* promo = m_ThumbNailCrossPromo.Get(); promo && promo->IsPlaying())
        promo->Stop();
    m_PlayingCrossPromo = false;
}

// Tries the destinations in a fixed order and stops at the first that accepts: reveal screen,
// chest room, interstitial, next level. The latch matters because the roll and the meter can both
// ask to leave.
void ResultScreen::ProceedToNextScreen() {
    if (m_Proceeded)
        return;
    m_Proceeded = true;
    StopCrossPromo();
    const PlayerData* player = PlayerData::Instance();
    m_TriggerProgressionScreen = m_TriggerProgressionScreen || (player && player->ProgressFill >= 1.0f);
    if (m_TriggerProgressionScreen) {
        KeyPanel::Hide();
        int tab = 0, page = 0;
        GiftPage(tab, page);
        RevealScreen::SetReward(FlowChange::Change::StartNextLevel, "", true, tab, page, -1);
        // The reveal can decline; the routing then falls through to the chest room and the steps
        // after it instead of ending here.
        if (RevealScreen::SetRevealScreen())
            return;
    }
    if (ChestRoom::ProceedToChestRoom()) {
        KeyPanel::Hide();
        return;
    }
    const GameSettings* settings = GameSettings::Instance();
    // Only the AfterRewards timing shows the ad at this point; with another timing the next level
    // starts directly.
    if (settings && settings->Ads.Timing == GameSettings::AdsSettings::InterstitialTiming::AfterRewards &&
        GameInstance::ShouldShowInterstitial()) {
        KeyPanel::Hide();
        // The next level starts from the callback whatever its bool says, so an ad that fails does
        // not hold the player here.
        AdsPlayer::Play(false, "InterstitialSuccessfulLevel", AdsPlayer::For(this, [](ResultScreen&, bool) {
                            FlowChange::Set(FlowChange::Change::StartNextLevel);
                        }));
        return;
    }
    FlowChange::Set(FlowChange::Change::StartNextLevel, "");
}

} // namespace pz
