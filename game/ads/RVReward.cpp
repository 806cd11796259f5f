/*
 * Runs one showing of a reward meter per rewarded video and pays out a gift when the stored video
 * count reaches the next threshold. Play checks that a gift is still to come, announces the
 * showing and starts Fill, which raises the count, decides whether a gift is due, claims it
 * through OnClaim and then calls Exit. The showing ends with OnEnd, raised from OnOutEvent when no
 * reveal screen took a gift, or from one of the two close methods when one did. Progress lives in
 * the player record (RewardVideoCount and RewardVideoGiftClaimed), so the component itself holds
 * only the flags of the current showing.
 */
#include "game/ads/RVReward.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/GA.h"
#include "game/data/GameSettings.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/player/Counter.h"
#include "game/player/ItemCatalogue.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/player/Wallet.h"
#include "game/widgets/MeterBar.h"

namespace pz {

// Static, so a screen can subscribe whether or not a meter exists; OnCancel is raised even without
// one.
Event<std::string, bool> RVReward::OnStart;
Event<std::string, bool> RVReward::OnEnd;
Event<std::string> RVReward::OnCancel;
Event<std::string> RVReward::OnReveal;

namespace {
Ref<RVReward> s_Instance;

GameSettings::AdsRewardProgressSettings* Progress() {
    GameSettings* settings = GameSettings::Instance();
    return settings ? &settings->Ads.AdsRewardProgress : nullptr;
}

// The static empty list keeps the returned reference valid when there are no settings.
const std::vector<int>& Thresholds() {
    static const std::vector<int> none;
    GameSettings::AdsRewardProgressSettings* progress = Progress();
    return progress ? progress->RewardThreshold() : none;
}

// MiddleRewards[k] truncated to integers; false when there is no such entry.
bool MiddleReward(size_t k, int& tab, int& page, int& item) {
    // On false the out parameters keep the values the caller gave them.
    const GameSettings::AdsRewardProgressSettings* progress = Progress();
    if (!progress || k >= progress->MiddleRewards.size())
        return false;
    const Vector3& v = progress->MiddleRewards[k];
    tab = static_cast<int>(v.x);
    page = static_cast<int>(v.y);
    item = static_cast<int>(v.z);
    return true;
}

// The tab is range-checked because it is cast to the Customization enum below. If any check fails,
// the gift is logged and nothing is saved.
void GrantItem(const RVReward::Gift& gift) {
    PlayerData* record = PlayerData::Instance();
    const ItemCatalogue* catalogue = ItemCatalogue::Instance();
    const auto id = catalogue ? catalogue->GetItemIndex(gift.tab, gift.page, gift.item) : std::nullopt;
    if (!record || !id || gift.tab < 0 || gift.tab >= static_cast<int>(PlayerData::Customization::COUNT)) {
        Log::Warning("RVReward: gift " + std::to_string(gift.index) + " (tab " + std::to_string(gift.tab) +
                     ", page " + std::to_string(gift.page) + ", item " + std::to_string(gift.item) +
                     ") is not in the catalogue; nothing unlocked.");
        return;
    }
    record->UnlockCustomization(static_cast<PlayerData::Customization>(gift.tab), *id);
    SaveSystem::Save();
}

void GrantLastGift() {
    PlayerData* record = PlayerData::Instance();
    const GameSettings::AdsRewardProgressSettings* progress = Progress();
    if (!record || !progress)
        return;
    Wallet::Credit(progress->LastGiftCoins, "reward meter");
}
} // namespace

// A meter already being destroyed counts as absent, so a new one can register while the old one
// goes away.
RVReward* RVReward::Instance() {
    RVReward* meter = s_Instance.Get();
    return meter && !meter->IsDestroying() ? meter : nullptr;
}

void RVReward::OnCreate() {
    if (RVReward* other = Instance(); other && other != this) {
        Log::Error("RVReward instance already exists. The one from the scene " +
                   GetGameObject().GetScene().Name() + " shouldn't exist.");
        Destroy(&GetGameObject());
        return;
    }
    s_Instance = Ref<RVReward>(this);
    // Animator::OnEvent reports events of other animators too, so both the key and the sender must
    // match before the exit is taken as finished. The Ref lets the handler do nothing once the
    // meter is gone.
    m_Subscriptions +=
        Animator::OnEvent.Subscribe([self = Ref<RVReward>(this)](std::string key, Animator* animator) {
            RVReward* meter = self.Get();
            if (meter && key == OutEvent && animator == meter->m_Animator.Get())
                meter->OnOutEvent();
        });
    const GameSettings::AdsRewardProgressSettings* progress = Progress();
    if (progress && progress->Enabled)
        GetGameObject().SetActive(false);
    else
        Destroy(&GetGameObject());
}

void RVReward::OnDestroy() {
    // A duplicate destroyed in OnCreate also gets here and must not clear the registered meter's
    // slot.
    if (s_Instance.Get() == this)
        s_Instance.Reset();
}

// Thresholds are running totals, not steps. With thresholds 3, 7 and 12, one gift claimed and 5
// videos counted, the result is 7 - 5 = 2. A missing record or a negative claim count also gives
// 9999, which Play treats as nothing to show.
int RVReward::AdsUntilNextReward() {
    const PlayerData* record = PlayerData::Instance();
    const std::vector<int>& thresholds = Thresholds();
    if (!record || record->RewardVideoGiftClaimed < 0 ||
        record->RewardVideoGiftClaimed >= static_cast<int>(thresholds.size()))
        return 9999;
    return thresholds[static_cast<size_t>(record->RewardVideoGiftClaimed)] - record->RewardVideoCount;
}

bool RVReward::Play(const std::string& id) {
    RVReward* meter = Instance();
    const PlayerData* record = PlayerData::Instance();
    if (!meter || !record || AdsUntilNextReward() == 9999) {
        OnCancel.Raise(id);
        return false;
    }
    meter->StopAllRoutines(); // a new showing replaces one under way
    meter->InitializeOnFirstDisplay();
    // Stored before OnStart is raised, so handlers that read CurrentId() see this showing's id.
    s_RewardedVideoID = id;
    // A count already past its threshold (the thresholds were lowered since) is due as well.
    OnStart.Raise(id, AdsUntilNextReward() <= 1);
    meter->GetGameObject().SetActive(true);
    if (Text* label = meter->m_TillNextLabel.Get()) {
        // The current video is not in the record yet, hence the 1 taken off: 3 still needed reads
        // "2 more ads".
        const int n = std::max(0, AdsUntilNextReward() - 1);
        label->SetText(std::to_string(n) + " more ad" + (n > 1 ? "s" : "") + " till next reward!");
    }
    const CustomizationDatabase* database = CustomizationDatabase::Instance();
    for (size_t i = 0; i < meter->m_RewardPictures.size(); ++i) {
        int tab = 0, page = 0, item = 0;
        Image* picture = meter->m_RewardPictures[i].Get();
        if (!picture || !database || !MiddleReward(i, tab, page, item))
            continue;
        const std::vector<std::string>* icons = database->GetIcons(tab, page);
        if (icons && item >= 0 && static_cast<size_t>(item) < icons->size())
            picture->SetSprite((*icons)[static_cast<size_t>(item)]);
    }
    meter->RefreshGiftMarkers();
    meter->StartRoutine(Fill(Ref<RVReward>(meter)));
    return true;
}

void RVReward::Hide() {
    // Raises no event: ending the flow is left to OnOutEvent or the close methods.
    if (RVReward* meter = Instance())
        meter->GetGameObject().SetActive(false);
}

void RVReward::InitializeOnFirstDisplay() {
    const std::vector<int>& thresholds = Thresholds();
    const PlayerData* record = PlayerData::Instance();
    if (thresholds.empty() || !record)
        return;
    // The bar is reset to the stored count at every showing, with the last threshold as its full
    // length; only the marker placement below happens once.
    const float last = static_cast<float>(thresholds.back());
    if (MeterBar* bar = m_Meter.Get())
        bar->SetInitialValues(static_cast<float>(record->RewardVideoCount), last);
    if (m_Initialized)
        return;
    for (size_t i = 0; i < m_GiftRectTransforms.size() && i < thresholds.size(); ++i) {
        RectTransform* rect = m_GiftRectTransforms[i].Get();
        if (!rect)
            continue;
        if (m_GiftAnchorWidth == 0.0f)
            m_GiftAnchorWidth = rect->AnchorMax().x - rect->AnchorMin().x;
        // Each marker is centred at its share of the last threshold. Threshold 3 of 12 with width
        // 0.1 gives centre 0.25 and anchors from 0.20 to 0.30.
        const float centre = static_cast<float>(thresholds[i]) / last;
        rect->SetAnchors({centre - m_GiftAnchorWidth / 2.0f, rect->AnchorMin().y},
                         {centre + m_GiftAnchorWidth / 2.0f, rect->AnchorMax().y});
    }
    m_Initialized = true;
}

void RVReward::RefreshGiftMarkers() {
    const std::vector<int>& thresholds = Thresholds();
    const PlayerData* record = PlayerData::Instance();
    if (!record)
        return;
    for (size_t i = 0; i < m_GiftAnimators.size(); ++i) {
        Animator* animator = m_GiftAnimators[i].Get();
        if (!animator)
            continue;
        // "Normal" needs an exact match, so it marks only the gift whose threshold the count has
        // just reached; "Reveal" covers the gifts already claimed.
        animator->SetBool("Normal", i < thresholds.size() && record->RewardVideoCount == thresholds[i]);
        animator->SetBool("Reveal", static_cast<int>(i) < record->RewardVideoGiftClaimed);
    }
}

Routine RVReward::Fill(Ref<RVReward> self) {
    GameSettings::AdsRewardProgressSettings* progress = Progress();
    if (!progress)
        co_return;
    co_await WaitForSeconds(progress->IntroTime);
    RVReward* meter = self.Get();
    PlayerData* record = PlayerData::Instance();
    if (!meter || !record)
        co_return;
    const float fill = progress->FillTimer;
    if (MeterBar* bar = meter->m_Meter.Get()) {
        // The speed is the inverse of the fill time, so 0.5 seconds gives 2; a zero time would
        // divide by zero and gets a very fast trail instead.
        bar->SetTrailSpeed(fill > 0.0f ? 1.0f / fill : 1000.0f);
        // Only the bar moves here; the record takes the same step after the fill has played.
        bar->Set(static_cast<float>(Counter::Add(record->RewardVideoCount, 1)));
    }
    co_await WaitForSeconds(fill);
    // The meter or the record may have gone during a wait, so both are looked up again after it.
    if (!(meter = self.Get()) || !(record = PlayerData::Instance()))
        co_return;
    record->RewardVideoCount = Counter::Add(record->RewardVideoCount, 1);
    meter->RefreshGiftMarkers();
    const bool due = AdsUntilNextReward() <= 0;
    // With a gift due, the exit must not end the flow by itself; OnClaim switches this back on if
    // no reveal screen opens.
    meter->m_TerminateFlowOnAnimationCallback = !due;
    meter->m_EndUnlocked = false;
    if (!due) {
        co_await WaitForSeconds(progress->OutroTime);
        if ((meter = self.Get()))
            meter->Exit();
        co_return;
    }
    co_await WaitForSeconds(progress->RevealTime);
    if (!(meter = self.Get()) || !(record = PlayerData::Instance()))
        co_return;
    record->RewardVideoGiftClaimed = Counter::Add(record->RewardVideoGiftClaimed, 1);
    meter->OnClaim();
    // OnClaim runs event handlers and the reveal opener, which may have destroyed the meter.
    if ((meter = self.Get()))
        meter->Exit();
}

void RVReward::OnClaim() {
    const PlayerData* record = PlayerData::Instance();
    if (!record)
        return;
    Gift gift;
    gift.id = s_RewardedVideoID;
    // Fill has already raised the claim count, so the third claim gives index 2, the last gift.
    gift.index = record->RewardVideoGiftClaimed - 1;
    // Read and cleared in one step, so the request applies to this claim only.
    gift.resumeGame = std::exchange(AdsPlayer::ResumeGameAfterAdRewardProgressClaim, false);
    OnReveal.Raise(s_RewardedVideoID);
    GA::DesignEvent("RVMeterClaim:" + std::to_string(gift.index));
    gift.last = gift.index == 2;
    if (gift.last) {
        if (const GameSettings::AdsRewardProgressSettings* progress = Progress()) {
            gift.templateName = progress->LastGiftTemplate;
            gift.trigger = progress->LastGiftTrigger;
        }
    } else if (!MiddleReward(static_cast<size_t>(std::max(0, gift.index)), gift.tab, gift.page, gift.item)) {
        Log::Warning("RVReward: no middle reward is set for gift " + std::to_string(gift.index) + ".");
    }
    const Ref<RVReward> self(this);
    const bool opened = s_RevealOpener && s_RevealOpener(gift, [self, last = gift.last] {
                            if (RVReward* meter = self.Get())
                                last ? meter->CloseLastGift() : meter->CloseMiddleGift();
                        });
    if (opened)
        return;
    // No reveal screen took the gift: it is granted now, and the exit ends the flow with it.
    if (gift.last)
        GrantLastGift();
    else
        GrantItem(gift);
    // Exit runs right after this and its OnOutEvent now raises OnEnd with true. When a reveal
    // screen did open, the flag stays false and the exit only hides the panel.
    m_TerminateFlowOnAnimationCallback = true;
    m_EndUnlocked = true;
}

// Unlocks nothing itself: GrantItem runs only where no reveal screen opened.
void RVReward::CloseMiddleGift() {
    GetGameObject().SetActive(false);
    OnEnd.Raise(s_RewardedVideoID, true);
}

void RVReward::CloseLastGift() {
    // Credited before OnEnd, so the listeners run after the payout.
    GrantLastGift();
    GetGameObject().SetActive(false);
    OnEnd.Raise(s_RewardedVideoID, true);
}

void RVReward::Exit() {
    Animator* animator = m_Animator.Get();
    // Without a panel animation to end the exit, the exit ends now: the flow never waits on
    // an event that cannot come.
    if (animator && animator->IsActiveAndEnabled() && animator->HasParameter("Out"))
        animator->SetTrigger("Out");
    else
        OnOutEvent();
}

void RVReward::OnOutEvent() {
    // Hidden before OnEnd, so a handler that starts a new showing does not have its panel switched
    // off afterwards. The flag is cleared before the event for the same reason, and a repeated
    // exit event cannot end the flow twice.
    GetGameObject().SetActive(false);
    if (std::exchange(m_TerminateFlowOnAnimationCallback, false))
        OnEnd.Raise(s_RewardedVideoID, m_EndUnlocked);
}

} // namespace pz
