/*
 * Passes interstitial, rewarded and banner requests to the publisher SDK's advertisement manager,
 * looked up again on each call. A show that returns false has not handed its callback on.
 */
#include "game/ads/ZunoAdProvider.h"

#include "engine/core/Log.h"
#include "game/publisher_sdk/AdvertisementManager.h"
#include "game/publisher_sdk/QuorvaneSDK.h"

namespace pz {
namespace {
Quorvane::AdvertisementManager* Sdk() {
    Quorvane::AdvertisementManager* ads = Quorvane::QuorvaneSDK::Advertisement();
    if (!ads)
        Log::Warning("ZunoAdProvider: the publisher SDK is not up; no ad can be shown.");
    return ads;
}
} // namespace

bool ZunoAdProvider::ShowInterstitialAd(const std::string&, Callback callback) {
    Quorvane::AdvertisementManager* ads = Sdk();
    if (!ads)
        return false;
    ads->ShowInterstitial(std::move(callback));
    return true;
}

bool ZunoAdProvider::IsRewardedAdAvailable() {
    // Asked directly rather than through Sdk(), so checking for a rewarded ad logs nothing while
    // the SDK is down.
    Quorvane::AdvertisementManager* ads = Quorvane::QuorvaneSDK::Advertisement();
    return ads && ads->IsRewardedVideoAvailable();
}

bool ZunoAdProvider::ShowRewardedAd(const std::string&, Callback callback) {
    if (!IsRewardedAdAvailable())
        return false;
    // IsRewardedAdAvailable has just found a manager, so no second null test is made.
    Sdk()->ShowRewardedVideo(std::move(callback));
    return true;
}

void ZunoAdProvider::SetBannerVisibility(bool visible) {
    Quorvane::AdvertisementManager* ads = Sdk();
    if (!ads)
        return;
    if (visible)
        ads->ShowBanner();
    else
        ads->HideBanner();
}

} // namespace pz
