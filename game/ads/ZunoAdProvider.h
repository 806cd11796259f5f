#pragma once

#include "game/ads/AdProvider.h"

namespace pz {

// The production provider: forwards to the publisher SDK's advertisement manager
// (Quorvane::QuorvaneSDK::Advertisement()). The SDK loads its ads itself, so the initialise and
// load operations do nothing, and the label is not passed on. Without the SDK every show is
// refused at once, with one log line.
class ZunoAdProvider final : public AdProvider {
public:
    bool Init() override { return true; }
    bool ShowInterstitialAd(const std::string& label, Callback callback) override;
    bool ShowRewardedAd(const std::string& label, Callback callback) override;
    bool IsRewardedAdAvailable() override;
    void SetBannerVisibility(bool visible) override;
};

} // namespace pz
