/*
 * Shows the state of HouseAds on screen and drives its clock. The start of an ad calls Begin,
 * which enables the component; Update then advances the ad by unscaled time and redraws it through
 * Refresh, until HouseAds is no longer busy and the component disables itself. The banner strip
 * follows a subscription of its own.
 */
#include "game/publisher_sdk/MediatedAdView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/HouseAds.h"
#include "engine/services/MediationService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace pz::Quorvane {

void MediatedAdView::OnCreate() {
    MediationService::PrepareInventory();
    if (GameObject* overlay = m_Overlay.Get())
        overlay->SetActive(false);
    // Picks up a banner that is already visible; the subscription below handles the changes.
    if (GameObject* banner = m_Banner.Get())
        banner->SetActive(HouseAds::BannerVisible());
    if (Button* close = m_CloseButton.Get())
        close->OnClick.Bind(this, [self = Ref<MediatedAdView>(this)] {
            if (MediatedAdView* view = self.Get())
                view->Close();
        });
    m_Subscriptions += MediationService::OnAdStarted.Subscribe([self = Ref<MediatedAdView>(this)] {
        if (MediatedAdView* view = self.Get())
            view->Begin();
    });
    m_Subscriptions +=
        MediationService::OnBannerVisibility.Subscribe([self = Ref<MediatedAdView>(this)](bool visible) {
            if (MediatedAdView* view = self.Get())
                if (GameObject* banner = view->m_Banner.Get())
                    banner->SetActive(visible);
        });
}

void MediatedAdView::OnFirstStart() {
    // An ad may already be under way here; the component then stays enabled so that Update can
    // move it on.
    if (!HouseAds::Busy())
        SetEnabled(false);
}

void MediatedAdView::Close() {
    HouseAds::Close();
    // Redraws at once instead of leaving the closed ad on screen until the next Update.
    Refresh();
}

void MediatedAdView::Begin() {
    if (!HouseAds::Busy())
        return;
    SetEnabled(true);
    Refresh();
}

void MediatedAdView::Update() {
    HouseAds::Advance(Time::UnscaledDeltaTime());
    // Redraws before the busy check, so the frame in which the ad ends is still drawn before the
    // updates stop.
    Refresh();
    if (!HouseAds::Busy())
        SetEnabled(false);
}

void MediatedAdView::Refresh() {
    const HouseAds::Showing* ad = HouseAds::Current();
    if (GameObject* overlay = m_Overlay.Get())
        overlay->SetActive(ad != nullptr);
    if (!ad)
        return;
    // With three cards, ids 1, 2, 3 and 4 pick indexes 0, 1, 2 and 0. The empty test avoids a
    // modulo by zero.
    const size_t shown = m_Creatives.empty() ? 0 : (ad->id - 1) % m_Creatives.size();
    for (size_t i = 0; i < m_Creatives.size(); ++i)
        if (GameObject* creative = m_Creatives[i].Get())
            creative->SetActive(i == shown);
    if (Text* countdown = m_Countdown.Get()) {
        // Rounded up, so 4.2 seconds left reads 5 and 0.3 still reads 1; the closing text appears
        // only when nothing is left.
        const int seconds = static_cast<int>(std::ceil(ad->Remaining()));
        if (ad->rewarded)
            countdown->SetText(seconds > 0 ? "Reward in " + std::to_string(seconds) + "s" : "Reward earned!");
        else
            countdown->SetText(seconds > 0 ? "Ad ends in " + std::to_string(seconds) + "s" : "");
    }
    if (Button* close = m_CloseButton.Get())
        close->GetGameObject().SetActive(ad->Closable());
}

} // namespace pz::Quorvane
