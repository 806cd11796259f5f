#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "game/publisher_sdk/AdvertisementBase.h"
#include "game/publisher_sdk/FairBidListeners.h"

namespace pz::Quorvane {

// The SDK's back end over the mediation service. Placement ids are read from the configuration
// at each use; one interstitial and one rewarded video are kept requested (a new request after
// each hide). A show waits for its outcome with one-shot handlers, so its callback runs once
// whichever notification comes first, and a show replaces the handlers of one that never
// answered.
class FairBidManager final : public AdvertisementBase {
public:
    FairBidManager();
    ~FairBidManager() override; // removes the listeners and the re-request subscriptions

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(Shown onShown) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(Shown onRewardedFinished) override;
    void ShowBanner(Done onShown) override;
    void HideBanner(Done onHidden = nullptr) override;
    void ShowTestSuite() override;

    // The handlers of one show (public for the helpers that manage them).
    struct OneShot;

private:
    const GameConfiguration* Platform() const;
    std::string AppId() const;
    std::string InterstitialPlacement() const;
    std::string RewardedPlacement() const;
    std::string BannerPlacement() const;

    FairBidInterstitialListener m_InterstitialListener;
    FairBidRewardedListener m_RewardedListener;
    FairBidBannerListener m_BannerListener;
    Subscriptions m_Reload;
    std::shared_ptr<OneShot> m_Interstitial, m_Rewarded, m_BannerShown, m_BannerHidden;
};

} // namespace pz::Quorvane
