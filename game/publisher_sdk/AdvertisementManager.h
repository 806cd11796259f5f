#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {
class GameObject;
}

namespace pz::Quorvane {

// The advertisement manager the game sees (QuorvaneSDK::Advertisement()), on the SDK object.
// Forwards to the internal manager; keeps the banner's background strip (a copy of the template
// "BannerBackground", BannerHeight of the constants high) shown while the banner is. Main thread.
class AdvertisementManager final : public Component {
public:
    using Shown = std::function<void(bool)>;
    using Done = std::function<void()>;
    static constexpr const char* BannerBackgroundTemplate = "BannerBackground";

    // Starts the back end (called once by the facade after the consent step).
    void Initialize();
    bool IsInterstitialAvailable();
    bool IsRewardedVideoAvailable();
    // onDone(true) when an interstitial was shown and closed, false when none was.
    void ShowInterstitial(Shown onDone = nullptr);
    // rewardedFinished(true) when the video was watched to its reward.
    void ShowRewardedVideo(Shown rewardedFinished);
    void ShowBanner(Done onDone = nullptr);
    void ShowBanner(Color bannerColor, Done onDone = nullptr); // the colour is not used
    void HideBanner();
    void ShowTestSuite();

    bool BannerDisplayed() const { return _bannerDisplayed; }
    void SetBannerDisplayed(bool displayed);
    GameObject* BannerBackground() const { return m_BannerBackground.Get(); }

protected:
    void OnCreate() override; // builds the background strip, hidden

private:
    bool _bannerDisplayed = false;
    Ref<GameObject> m_BannerBackground;
};

} // namespace pz::Quorvane
