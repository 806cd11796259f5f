#pragma once

#include "engine/core/Event.h"
#include "engine/services/MediationService.h"

namespace pz::Quorvane {

// The mediation service's listeners, one per ad format. Each notification raises the matching
// static event (and reports impressions to the analytics manager), so the back end can wait for
// the outcome of one show with one-shot handlers.
class FairBidInterstitialListener final : public MediationService::InterstitialListener {
public:
    static Event<> InterstitialShown, InterstitialHidden, InterstitialFailed, InterstitialClicked,
        InterstitialAvailable;

    void OnShow(const std::string& placement, const MediationService::ImpressionData& impression) override;
    void OnClick(const std::string& placement) override;
    void OnHide(const std::string& placement) override;
    void OnShowFailure(const std::string& placement,
                       const MediationService::ImpressionData& impression) override;
    void OnAvailable(const std::string& placement) override;
};

class FairBidRewardedListener final : public MediationService::RewardedListener {
public:
    static Event<bool> RewardedShown; // at the hide, with the last completion report
    static Event<> RewardedHidden, RewardedFailed, RewardedClicked, RewardedAvailable;
    bool completedRv = false;

    void OnShow(const std::string& placement, const MediationService::ImpressionData& impression) override;
    void OnCompletion(const std::string& placement, bool userRewarded) override;
    void OnHide(const std::string& placement) override;
    void OnShowFailure(const std::string& placement,
                       const MediationService::ImpressionData& impression) override;
    void OnClick(const std::string& placement) override;
    void OnAvailable(const std::string& placement) override;
};

class FairBidBannerListener final : public MediationService::BannerListener {
public:
    static Event<> BannerShown, BannerHidden, BannerFailed, BannerClicked, BannerAvailable;

    void OnError(const std::string& placement, const std::string& error) override;
    void OnLoad(const std::string& placement) override;
    void OnShow(const std::string& placement, const MediationService::ImpressionData& impression) override;
    void OnClick(const std::string& placement) override;
};

} // namespace pz::Quorvane
