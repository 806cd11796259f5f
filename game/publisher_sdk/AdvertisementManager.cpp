/*
 * Forwards the game's advertising calls to QuorvaneInternal::Advertisement() and keeps a
 * background strip in step with the banner. OnCreate builds the strip hidden, ShowBanner reveals
 * it from the back end's callback, and HideBanner hides it at once. If the strip could not be
 * made, the calls still go through and only the flag changes.
 */
#include "game/publisher_sdk/AdvertisementManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/publisher_sdk/InternalAdvertisementManager.h"
#include "game/publisher_sdk/QuorvaneCustomConstants.h"
#include "game/publisher_sdk/QuorvaneInternal.h"

namespace pz::Quorvane {

void AdvertisementManager::OnCreate() {
    if (!Resources::Exists(BannerBackgroundTemplate))
        return; // no strip to draw behind the banner
    GameObject* background = Resources::Instantiate(BannerBackgroundTemplate);
    if (!background)
        return;
    // The strip must outlive the scene it was created in, or later scenes would show the banner
    // without it.
    KeepAcrossSceneLoads(background);
    if (Image* image = background->GetComponentInChildren<Image>(true))
        if (RectTransform* rect = image->GetRectTransform()) {
            // Only the height is replaced; the width stays the template's.
            const Vector2 size = rect->SizeDelta();
            rect->SetSizeDelta(
                {size.x, static_cast<float>(QuorvaneInternal::ConfigurationConstants().BannerHeight)});
        }
    // Matches the initial false of _bannerDisplayed; a strip left visible would not be hidden by
    // SetBannerDisplayed(false), which returns early when the flag is unchanged.
    background->SetActive(false);
    m_BannerBackground = Ref<GameObject>(background);
}

void AdvertisementManager::SetBannerDisplayed(bool displayed) {
    if (_bannerDisplayed == displayed)
        return;
    _bannerDisplayed = displayed;
    if (GameObject* background = m_BannerBackground.Get())
        background->SetActive(displayed);
}

void AdvertisementManager::Initialize() {
    QuorvaneInternal::Advertisement().Initialize();
}

bool AdvertisementManager::IsInterstitialAvailable() {
    return QuorvaneInternal::Advertisement().IsInterstitialAvailable();
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
    return QuorvaneInternal::Advertisement().IsRewardedVideoAvailable();
}

void AdvertisementManager::ShowInterstitial(Shown onDone) {
    QuorvaneInternal::Advertisement().ShowInterstitial(std::move(onDone));
}

void AdvertisementManager::ShowRewardedVideo(Shown rewardedFinished) {
    QuorvaneInternal::Advertisement().ShowRewardedVideo(std::move(rewardedFinished));
}

void AdvertisementManager::ShowBanner(Done onDone) {
    // The callback may run after this component is gone, so it holds a Ref instead of `this`;
    // onDone runs either way.
    QuorvaneInternal::Advertisement().ShowBanner(
        [self = Ref<AdvertisementManager>(this), onDone = std::move(onDone)] {
            if (onDone)
                onDone();
            // Looked up after onDone, which could itself destroy the manager. On a first show,
            // onDone still sees BannerDisplayed() as false.
            if (AdvertisementManager* manager = self.Get())
                manager->SetBannerDisplayed(true);
        });
}

void AdvertisementManager::ShowBanner(Color, Done onDone) {
    ShowBanner(std::move(onDone));
}

void AdvertisementManager::HideBanner() {
    QuorvaneInternal::Advertisement().HideBanner();
    SetBannerDisplayed(false);
}

void AdvertisementManager::ShowTestSuite() {
    QuorvaneInternal::Advertisement().ShowTestSuite();
}

} // namespace pz::Quorvane
