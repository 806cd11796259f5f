/*
 * Translates the mediation service's notifications into static events and reports the payout of
 * shown ads to analytics. FairBidManager subscribes to these events to finish a waiting show and
 * to request the next ad. Placement names are dropped on the way, so a subscriber learns the ad
 * format and the outcome but not the placement. Rewarded videos differ from the rest in that their
 * result is held back until the hide.
 */
#include "game/publisher_sdk/FairBidListeners.h"

#include "game/publisher_sdk/AnalyticsManager.h"
#include "game/publisher_sdk/QuorvaneInternal.h"

namespace pz::Quorvane {

// Static, so one set of events serves all listener instances, and subscribers need no pointer to
// the listener the service holds.
Event<> FairBidInterstitialListener::InterstitialShown, FairBidInterstitialListener::InterstitialHidden,
    FairBidInterstitialListener::InterstitialFailed, FairBidInterstitialListener::InterstitialClicked,
    FairBidInterstitialListener::InterstitialAvailable;
Event<bool> FairBidRewardedListener::RewardedShown;
Event<> FairBidRewardedListener::RewardedHidden, FairBidRewardedListener::RewardedFailed,
    FairBidRewardedListener::RewardedClicked, FairBidRewardedListener::RewardedAvailable;
Event<> FairBidBannerListener::BannerShown, FairBidBannerListener::BannerHidden,
    FairBidBannerListener::BannerFailed, FairBidBannerListener::BannerClicked,
    FairBidBannerListener::BannerAvailable;

void FairBidInterstitialListener::OnShow(const std::string&,
                                         const MediationService::ImpressionData& impression) {
    QuorvaneInternal::Analytics().InterstitialShowed(impression.netPayout);
    InterstitialShown.Raise();
}
void FairBidInterstitialListener::OnClick(const std::string&) {
    InterstitialClicked.Raise();
}
void FairBidInterstitialListener::OnHide(const std::string&) {
    InterstitialHidden.Raise();
}
void FairBidInterstitialListener::OnShowFailure(const std::string&, const MediationService::ImpressionData&) {
    InterstitialFailed.Raise();
}
void FairBidInterstitialListener::OnAvailable(const std::string&) {
    InterstitialAvailable.Raise();
}

// Reports the payout without raising RewardedShown, since whether the user earned the reward is
// not yet known.
void FairBidRewardedListener::OnShow(const std::string&, const MediationService::ImpressionData& impression) {
    QuorvaneInternal::Analytics().RewardVideoValidated(impression.netPayout);
}
void FairBidRewardedListener::OnCompletion(const std::string&, bool userRewarded) {
    // Only stored here. OnHide reads it, so a completion report has to arrive before the hide to
    // count for that video.
    completedRv = userRewarded;
}
void FairBidRewardedListener::OnHide(const std::string&) {
    // RewardedShown goes first so the waiting show gets its result before RewardedHidden makes the
    // manager request the next video. For a video watched to the end, OnCompletion stores true and
    // this raises true.
    RewardedShown.Raise(completedRv);
    RewardedHidden.Raise();
}
void FairBidRewardedListener::OnShowFailure(const std::string&, const MediationService::ImpressionData&) {
    RewardedFailed.Raise();
}
void FairBidRewardedListener::OnClick(const std::string&) {
    RewardedClicked.Raise();
}
void FairBidRewardedListener::OnAvailable(const std::string&) {
    RewardedAvailable.Raise();
}

void FairBidBannerListener::OnError(const std::string&, const std::string&) {
    BannerFailed.Raise();
}
// A loaded banner is only available. ShowBanner in the manager waits for BannerShown, which comes
// from OnShow.
void FairBidBannerListener::OnLoad(const std::string&) {
    BannerAvailable.Raise();
}
void FairBidBannerListener::OnShow(const std::string&, const MediationService::ImpressionData& impression) {
    BannerShown.Raise();
    QuorvaneInternal::Analytics().BannerLoaded(impression.netPayout);
}
void FairBidBannerListener::OnClick(const std::string&) {
    BannerClicked.Raise();
}

} // namespace pz::Quorvane
