#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace pz {

// The registered advertising back end, behind which the game never looks: the ad player asks
// it for interstitials and rewarded videos, the banner player for the banner. A component on a
// scene object; when created it calls Init() and, if that succeeds, keeps its object across
// scene loads, becomes Instance() and initialises its three kinds of ads. Main thread only.
class AdProvider : public Component {
public:
    using Callback = std::function<void(bool)>;

    // The registered provider, or null when none is.
    static AdProvider* Instance();

    // True when the provider can run (false: its object is destroyed and it never registers).
    virtual bool Init() = 0;
    virtual void InitializeInterstitialAds() {}
    // False when refused at once (callback never called: the caller closes the ad itself);
    // true when the callback will report the end, perhaps before this returns. Providers are
    // expected to report exactly once; the ad player copes with one that does not.
    virtual bool ShowInterstitialAd(const std::string& label, Callback callback) = 0;
    virtual void InitializeRewardedAds() {}
    virtual void LoadRewardedAd() {}
    // As ShowInterstitialAd; the flag is true when the video earned its reward.
    virtual bool ShowRewardedAd(const std::string& label, Callback callback) = 0;
    virtual bool IsRewardedAdAvailable() = 0;
    virtual void InitializeBannerAds() {}
    virtual void SetBannerVisibility(bool /*visible*/) {}

    // An attribution hook that does nothing but record the request in the event log (the
    // attribution service hears from the analytics manager instead).
    static void TrackAttributionEvent(const std::string& attributionEvent, const std::string& param = "",
                                      const std::string& value = "");

protected:
    void OnCreate() override;  // Init(), then registration and the three initialisations
    void OnDestroy() override; // releases the slot when it holds it
};

} // namespace pz
