/*
 * Connects the game's ad interface to the HouseAds service and mirrors the service's state in the
 * scene. The service holds the ad, banner and square state; this component reads it back and sets
 * objects active to match. An accepted ad enables the component, Update then advances the service
 * each frame, and the component disables itself once the service is idle.
 */
#include "game/ads/HouseAdProvider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/HouseAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pz {

bool HouseAdProvider::Init() {
    HouseAds::Initialize(HouseAds::ReadRemoteConfig());
    return true;
}

void HouseAdProvider::OnCreate() {
    AdProvider::OnCreate();
    if (GameObject* overlay = m_Overlay.Get())
        overlay->SetActive(false);
    if (GameObject* banner = m_Banner.Get())
        banner->SetActive(HouseAds::BannerVisible());
    RefreshSquare();
    if (Button* close = m_CloseButton.Get())
        close->OnClick.Bind(this, [self = Ref<HouseAdProvider>(this)] {
            if (HouseAdProvider* provider = self.Get())
                provider->Close();
        });
}

void HouseAdProvider::OnFirstStart() {
    // An ad may have begun before the first start, so the component goes idle only when the
    // service is.
    if (!HouseAds::Busy())
        SetEnabled(false);
}

bool HouseAdProvider::ShowInterstitialAd(const std::string& label, Callback callback) {
    const bool accepted = HouseAds::ShowInterstitial(label, std::move(callback));
    Begin(accepted);
    return accepted;
}

bool HouseAdProvider::ShowRewardedAd(const std::string& label, Callback callback) {
    const bool accepted = HouseAds::ShowRewarded(label, std::move(callback));
    Begin(accepted);
    return accepted;
}

bool HouseAdProvider::IsRewardedAdAvailable() {
    return HouseAds::IsRewardedAvailable();
}

void HouseAdProvider::LoadRewardedAd() {
    HouseAds::LoadRewarded();
}

void HouseAdProvider::SetBannerVisibility(bool visible) {
    HouseAds::SetBannerVisible(visible);
    if (GameObject* banner = m_Banner.Get())
        banner->SetActive(visible);
}

void HouseAdProvider::Close() {
    // Refresh hides the overlay if the ad has ended; the next Update finds the service idle and
    // disables the component.
    HouseAds::Close();
    Refresh();
}

namespace {
HouseAdProvider* Registered() {
    // The cast gives null when no provider is registered or when it is of another kind; the square
    // then changes in the service only.
    return dynamic_cast<HouseAdProvider*>(AdProvider::Instance());
}
} // namespace

void HouseAdProvider::FetchThumbnail() {
    HouseAds::FetchSquare();
}

void HouseAdProvider::ShowThumbnail(Vector2 screenTopLeft) {
    HouseAds::ShowSquare(screenTopLeft.x, screenTopLeft.y);
    if (HouseAdProvider* provider = Registered())
        provider->RefreshSquare();
}

void HouseAdProvider::CloseThumbnail() {
    HouseAds::CloseSquare();
    if (HouseAdProvider* provider = Registered())
        provider->RefreshSquare();
}

void HouseAdProvider::RefreshSquare() {
    RectTransform* square = m_Square.Get();
    if (!square)
        return;
    const HouseAds::Square* shown = HouseAds::CurrentSquare();
    square->GetGameObject().SetActive(shown != nullptr);
    if (!shown)
        return;
    // The canvas's units are screen pixels over its scale factor.
    const Canvas* canvas = square->GetGameObject().GetComponentInParent<Canvas>();
    // A missing canvas or a zero scale counts as 1, which keeps the division below valid.
    const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    // At scale 1.5, the screen point (300, 150) becomes (200, 100).
    square->SetAnchoredPosition(Vector2(shown->x, shown->y) / scale);
}

void HouseAdProvider::Begin(bool accepted) {
    // An accepted request can still leave the service idle, and then there is nothing to draw or
    // advance.
    if (!accepted || !HouseAds::Busy())
        return;
    SetEnabled(true);
    Refresh();
}

void HouseAdProvider::Update() {
    HouseAds::Advance(Time::UnscaledDeltaTime());
    // Refresh comes before the component is disabled, because no later Update would hide the
    // overlay of an ad that has just ended.
    Refresh();
    if (!HouseAds::Busy())
        SetEnabled(false);
}

void HouseAdProvider::Refresh() {
    const HouseAds::Showing* ad = HouseAds::Current();
    if (GameObject* overlay = m_Overlay.Get())
        overlay->SetActive(ad != nullptr);
    if (!ad)
        return;
    // Ids count from 1 and wrap round the cards: with three cards, ids 1, 2, 3 and 4 show cards 0,
    // 1, 2 and 0.
    const size_t shown = m_Creatives.empty() ? 0 : (ad->id - 1) % m_Creatives.size();
    for (size_t i = 0; i < m_Creatives.size(); ++i)
        if (GameObject* creative = m_Creatives[i].Get())
            creative->SetActive(i == shown);
    if (Text* countdown = m_Countdown.Get()) {
        // Rounding up keeps the count at 1 until the time is really over: 2.1 seconds left reads
        // as 3, and 0 appears only when nothing remains.
        const int seconds = static_cast<int>(std::ceil(ad->Remaining()));
        if (ad->rewarded)
            countdown->SetText(seconds > 0 ? "Reward in " + std::to_string(seconds) + "s" : "Reward earned!");
        else
            countdown->SetText(seconds > 0 ? "Ad ends in " + std::to_string(seconds) + "s" : "");
    }
    if (Button* close = m_CloseButton.Get())
        close->GetGameObject().SetActive(ad->Closable());
}

} // namespace pz
