/*
 * Offers a level skip in exchange for a rewarded video. OnPressed plays the ad, a paid ad starts
 * the reward meter, and the meter's end or cancel comes back through OnMeterDone, which signals
 * success. Visibility runs separately: ShouldDisplay decides, and RefreshVisibility turns a change
 * into an animator trigger.
 */
#include "game/hud/AdSkip.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/ads/AdProvider.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/RVReward.h"
#include "game/flow/FlowChange.h"
#include "game/flow/Gameflow.h"
#include "game/player/PlaySession.h"

namespace pz {

Event<> AdSkip::OnTrigger;

namespace {
constexpr const char* kSkipId = "SkipLevel";
} // namespace

void AdSkip::OnFirstStart() {
    // The listeners hold a Ref and test it on each event, so one raised after this component is
    // gone does nothing.
    const Ref<AdSkip> self(this);
    m_Subscriptions += Gameflow::OnActionPhaseStart.Subscribe([self] {
        if (AdSkip* skip = self.Get())
            skip->RefreshVisibility();
    });
    m_Subscriptions += RVReward::OnEnd.Subscribe([self](std::string id, bool) {
        if (AdSkip* skip = self.Get())
            skip->OnMeterDone(id);
    });
    m_Subscriptions += RVReward::OnCancel.Subscribe([self](std::string id) {
        if (AdSkip* skip = self.Get())
            skip->OnMeterDone(id);
    });
    m_Animator = Ref<Animator>(GetComponent<Animator>());
    m_Active = false;
}

bool AdSkip::ShouldDisplay() const {
    AdProvider* provider = AdProvider::Instance();
    if (m_DisableUntilAdReady && provider && !provider->IsRewardedAdAvailable())
        return false;
    // In a level, both conditions must hold: a first attempt (Attempts 1) shows no button, a
    // second shows it only while the session is active.
    return !m_InGame || (PlaySession::Current().Attempts > 1 && PlaySession::Current().Active);
}

void AdSkip::RefreshVisibility() {
    const bool show = ShouldDisplay();
    // Triggers fire only on a change, as Update can call this every frame.
    if (m_Active == show)
        return;
    m_Active = show;
    if (Animator* animator = m_Animator.Get())
        animator->SetTrigger(show ? "In" : "Out");
}

void AdSkip::Update() {
    if (!m_InGame)
        RefreshVisibility();
    else if (m_Active && !ShouldDisplay())
        RefreshVisibility();
}

void AdSkip::OnPressed() {
    if (m_InGame)
        Gameflow::PauseGame();
    AdsPlayer::ResumeGameAfterAdRewardProgressClaim = PlaySession::Current().Active;
    AdsPlayer::Play(true, kSkipId, AdsPlayer::For(this, [](AdSkip& skip, bool paid) {
                        if (paid) {
                            RVReward::Play(kSkipId);
                            return;
                        }
                        // Not paid: the level goes on where the player left it.
                        AdsPlayer::ResumeGameAfterAdRewardProgressClaim = false;
                        if (skip.m_InGame)
                            Gameflow::ResumeGame();
                    }));
}

// OnEnd and OnCancel both land here, so declining the meter still grants the skip. Rewards with
// other ids are ignored.
void AdSkip::OnMeterDone(const std::string& id) {
    if (id != kSkipId)
        return;
    if (m_InGame) {
        OnTrigger.Raise();
        Gameflow::SignalSuccess(PlaySession::Current().Score.TrickCoins(), true);
        Gameflow::ResumeGame();
    } else {
        Gameflow::SignalSuccess(PlaySession::Current().Score.TrickCoins(), false);
        FlowChange::Set(FlowChange::Change::Replace, "ResultScreen");
    }
}

} // namespace pz
