/*
 * Passes ad requests to one back end and keeps a pause between a full-screen ad and the next
 * interstitial. The end time of the last such ad sits in a shared double, which ShowInterstitial
 * reads before asking the back end and the completions write. Without a back end each request logs
 * an error, and the full-screen ones also report false to their callback.
 */
#include "game/publisher_sdk/InternalAdvertisementManager.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/publisher_sdk/AnalyticsManager.h"
#include "game/publisher_sdk/QuorvaneCustomConstants.h"
#include "game/publisher_sdk/QuorvaneInternal.h"

namespace pz::Quorvane::Internal {

// Starting from the lowest double makes the elapsed time huge, so the first interstitial is not
// held back. Starting from 0 with a delay of 30 would refuse it while the real time is below 30.
AdvertisementManager::AdvertisementManager(std::unique_ptr<AdvertisementBase> backEnd)
    : _advertisement(std::move(backEnd)),
      _lastInterstitialShowed(std::make_shared<double>(std::numeric_limits<double>::lowest())) {}

void AdvertisementManager::Initialize() {
    if (!_advertisement) {
        Log::Error("Advertisement configuration not present");
        return;
    }
    _advertisement->Initialize();
}

// Gives the back end's answer alone. The delay is applied in ShowInterstitial, so true does not
// promise that an ad will show.
bool AdvertisementManager::IsInterstitialAvailable() {
    if (!_advertisement) {
        Log::Error("Advertisement configuration not present");
        return false;
    }
    return _advertisement->IsInterstitialAvailable();
}

void AdvertisementManager::ShowInterstitial(Shown onShown) {
    if (!_advertisement) {
        Log::Error("Advertisement configuration not present");
        if (onShown)
            onShown(false);
        return;
    }
    const double delay = QuorvaneInternal::ConfigurationConstants().InterstitialDelay;
    // With a delay of 30 and the last ad ended at 100, a request at 129 is refused and one at 130
    // passes. A refusal leaves the stored time alone, so repeated requests do not lengthen the
    // wait.
    if (Time::RealTime() - *_lastInterstitialShowed < delay) {
        if (onShown)
            onShown(false);
        return;
    }
    // The completion holds the shared time instead of this, so it can still write it after the
    // manager is gone. The time is set whatever the result, so a failed show starts the delay too.
    _advertisement->ShowInterstitial(
        [onShown = std::move(onShown), last = _lastInterstitialShowed](bool result) {
            if (onShown)
                onShown(result);
            *last = Time::RealTime();
        });
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
    if (!_advertisement) {
        Log::Error("Advertisement configuration no present");
        return false;
    }
    return _advertisement->IsRewardedVideoAvailable();
}

void AdvertisementManager::ShowRewardedVideo(Shown onRewardedFinished) {
    if (!_advertisement) {
        Log::Error("Advertisement configuration no present");
        if (onRewardedFinished)
            onRewardedFinished(false);
        return;
    }
    // The delay does not hold back rewarded videos, but the end of one restarts it for
    // interstitials.
    _advertisement->ShowRewardedVideo(
        [onRewardedFinished = std::move(onRewardedFinished), last = _lastInterstitialShowed](bool result) {
            if (onRewardedFinished)
                onRewardedFinished(result);
            *last = Time::RealTime();
        });
}

void AdvertisementManager::ShowBanner(Done onShown) {
    if (!_advertisement) {
        Log::Error("Advertisement configuration not present");
        return;
    }
    // Analytics is told before the caller, and also when onShown is empty.
    _advertisement->ShowBanner([onShown = std::move(onShown)] {
        QuorvaneInternal::Analytics().BannerLoaded("");
        if (onShown)
            onShown();
    });
}

void AdvertisementManager::HideBanner(Done) {
    if (!_advertisement) {
        Log::Error("Advertisement configuration not present");
        return;
    }
    _advertisement->HideBanner();
}

void AdvertisementManager::ShowTestSuite() {
    if (!_advertisement) {
        Log::Error("Advertisement configuration no present");
        return;
    }
    _advertisement->ShowTestSuite();
}

} // namespace pz::Quorvane::Internal
