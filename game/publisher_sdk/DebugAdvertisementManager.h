#pragma once

#include <string>

#include "game/publisher_sdk/AdvertisementBase.h"

namespace pz::Quorvane {

// The development back end: instead of a mediation service it draws its own ads (copies of
// "Debug/DebugInterstitial", closed by their hide button once its timer has run out: 3 s for an
// interstitial, 7 s for a rewarded video) and shows the banner by the SDK's own strip. Chosen by
// the SDK constants (DebugAdvertisement) for builds and previews without mediation. Every show
// reports once, also when the view cannot be made. Main thread.
class DebugAdvertisementManager final : public AdvertisementBase {
public:
    static constexpr float InterstitialHideTimer = 3.0f;
    static constexpr float RewardedHideTimer = 7.0f;

    void Initialize() override;
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial(Shown onShown) override;
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(Shown onRewardedFinished) override;
    void ShowBanner(Done onShown) override;
    void HideBanner(Done onHidden = nullptr) override;
    void ShowTestSuite() override;

private:
    static void Show(float hideTimer, const std::string& text, Shown onDone);
};

} // namespace pz::Quorvane
