#pragma once

#include <functional>

#include "game/publisher_sdk/GameInfos.h"

namespace pz::Quorvane {

// An advertising back end of the SDK: what the internal manager asks of the mediation service.
// Main thread; each show reports through its callback exactly once.
class AdvertisementBase {
public:
    using Shown = std::function<void(bool)>;
    using Done = std::function<void()>;

    virtual ~AdvertisementBase() = default;

    // The platform the game was built as (the desktop build stands in for Android).
    ConfigType ConfigurationType = ConfigType::Android;
    // The SDK configuration, read at each use (null when the resource is missing).
    const GameInfos* Configuration() const;

    virtual void Initialize() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial(Shown onShown) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(Shown onRewardedFinished) = 0;
    virtual void ShowBanner(Done onShown) = 0;
    virtual void HideBanner(Done onHidden = nullptr) = 0;
    virtual void ShowTestSuite() = 0;
};

} // namespace pz::Quorvane
