#pragma once

#include <memory>

#include "game/publisher_sdk/AdvertisementBase.h"

namespace pz::Quorvane::Internal {

// The SDK's own rule over its back end: no interstitial within InterstitialDelay seconds (real
// time) of the end of the last full-screen ad, an interstitial or a rewarded video. A refused
// interstitial reports false before the call returns.
class AdvertisementManager final : public AdvertisementBase {
public:
    // With the mediation back end; null leaves it without one (every request answered false).
    explicit AdvertisementManager(std::unique_ptr<AdvertisementBase> backEnd);

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(Shown onShown) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(Shown onRewardedFinished) override;
    void ShowBanner(Done onShown) override;
    void HideBanner(Done onHidden = nullptr) override;
    void ShowTestSuite() override;

private:
    std::unique_ptr<AdvertisementBase> _advertisement;
    // Real time of the end of the last full-screen ad; shared with the completions in flight.
    std::shared_ptr<double> _lastInterstitialShowed;
};

} // namespace pz::Quorvane::Internal
