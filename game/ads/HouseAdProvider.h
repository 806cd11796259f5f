#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ads/AdProvider.h"

namespace pz {

class Button;
class GameObject;
class RectTransform;
class Text;

// The provider of the desktop game until the publisher's layer exists: forwards to the local
// house-ad service (engine/services/HouseAds) and draws its ads full screen, a card for one of
// our own games with a countdown and a close button, and its banner strip. The service's
// configuration comes from the remote values (see HouseAds::ReadRemoteConfig). Takes part in
// the frame only while an ad is under way.
class HouseAdProvider final : public AdProvider {
public:
    // Editor values.
    Ref<GameObject> m_Overlay;                // the full-screen ad, hidden between ads
    std::vector<Ref<GameObject>> m_Creatives; // one card per advertised game, shown in turn
    Ref<Text> m_Countdown;
    Ref<Button> m_CloseButton;
    Ref<GameObject> m_Banner; // the banner strip
    // The promotional square: a small card on a screen-space canvas of its own, placed by its
    // top-left corner (pivot 0, 1; anchored at the canvas's bottom-left).
    Ref<RectTransform> m_Square;

    bool Init() override;
    bool ShowInterstitialAd(const std::string& label, Callback callback) override;
    bool ShowRewardedAd(const std::string& label, Callback callback) override;
    bool IsRewardedAdAvailable() override;
    void LoadRewardedAd() override;
    void SetBannerVisibility(bool visible) override;

    // The close button.
    void Close();

    // The promotional square of the result screens, until the publisher's layer exists: these
    // forward to the house-ad service and draw its square on the registered provider, if any.
    // Asks for a square in advance.
    static void FetchThumbnail();
    // Shows the square with its top-left corner at a screen point (pixels from the bottom-left).
    static void ShowThumbnail(Vector2 screenTopLeft);
    // Hides the square and prepares the next one.
    static void CloseThumbnail();

protected:
    void OnCreate() override;     // registration, then the overlay and banner hidden
    void OnFirstStart() override; // idle until an ad begins
    void Update() override;       // while an ad is under way: its countdown and its look

private:
    void Begin(bool accepted);
    void Refresh();
    void RefreshSquare();
};

} // namespace pz
