/*
 * Builds the game's ad, reward and rating overlays as object trees and hands their widgets to the
 * components that drive them. RegisterAdContent only stores two builders; the trees come into
 * being when the "AdServices" template is instantiated. Each build function makes a canvas under
 * the template's root, fills it and stores pointers to the parts in a component's fields. The
 * canvases share one screen, layered by sort order: reward panel 800, banner 950, ad player 990,
 * house ad 1000, rating dialog 1100. The "HouseAd" scene instantiates the template, sets up the
 * SDK and leaves HouseAdDemo to play one ad when the service is ready.
 */
#include "content/ads/AdContent.h"

#include <string>
#include <vector>

#include "content/screens/UIKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/services/MediationService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/BannerPlayer.h"
#include "game/ads/InGameStoreReview.h"
#include "game/ads/RVReward.h"
#include "game/ads/ZunoAdProvider.h"
#include "game/data/GameSettings.h"
#include "game/hud/Meter.h"
#include "game/player/PlayerData.h"
#include "game/publisher_sdk/MediatedAdView.h"
#include "game/publisher_sdk/QuorvaneSDK.h"

namespace pz::content {
namespace {

using namespace screens;

// The canvases of all the overlays come from here, so the positions and sizes given below are in
// units of a 1080 by 1920 portrait screen. Returns the canvas's object for callers to hang their
// content under.
GameObject* CanvasUnder(const std::string& name, Transform& parent, int sortOrder) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    canvas->SetMatchWidthOrHeight(0.0f);
    // A wide window keeps the phone's size: the whole reference rectangle stays on screen.
    canvas->SetExpand(true);
    go->AddComponent<CanvasGroup>();
    return go;
}

// The Button goes on the image's own object, so the whole plate is the click area and the label is
// just a child on top. The label's object is called name + "Label", for example
// "SkipAdButtonLabel".
Button* MakeButton(const std::string& name, Transform& parent, const Place& place, Color color,
                   const std::string& label, float fontSize) {
    Image* image = MakeImage(name, parent, place, color, "", place.size.y * 0.5f);
    // Without this the pointer would not find the plate and the button would get no clicks.
    image->SetRaycastTarget(true);
    MakeText(name + "Label", image->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, place.size}, label, fontSize,
             palette::Cream);
    return image->GetGameObject().AddComponent<Button>();
}

// Our own made-up games, each with a picture drawn from simple shapes.
struct Creative {
    // Holds only literals and colours so that the table can be constexpr. The title does more than
    // show: it names the creative's object, and its length seeds the row of pieces.
    const char* title;
    const char* tagline;
    Color sky, ground, accent;
    const char* sprite;
};
constexpr Creative kCreatives[] = {
    {"YARN TUMBLE",
     "Roll the ball of yarn home!",
     {0.55f, 0.78f, 0.95f},
     {0.45f, 0.70f, 0.40f},
     {0.93f, 0.38f, 0.50f},
     "circle"},
    {"FISHBOWL FRENZY",
     "Catch every fish before the bell!",
     {0.20f, 0.45f, 0.75f},
     {0.90f, 0.80f, 0.55f},
     {1.00f, 0.60f, 0.20f},
     "circle"},
    {"SUNBEAM NAP",
     "Find the warmest spot in the house.",
     {0.98f, 0.85f, 0.55f},
     {0.70f, 0.45f, 0.30f},
     {1.00f, 0.95f, 0.40f},
     "star"},
};

// Draws one creative as a child of the card and returns its root for the provider's list. The
// creatives all fill the same card, one over the other, and nothing here hides any of them.
GameObject* BuildCreative(const Creative& c, Transform& card) {
    GameObject* root = MakeFill(std::string("Creative_") + c.title, card);
    Transform& t = root->GetTransform();
    MakeText("Title", t, {{0.5f, 1.0f}, {0.0f, -90.0f}, {820.0f, 110.0f}}, c.title, 84.0f, palette::Cocoa);
    Image* picture =
        MakeImage("Picture", t, {{0.5f, 0.5f}, {0.0f, 60.0f}, {720.0f, 720.0f}}, c.sky, "", 48.0f);
    Transform& p = picture->GetTransform();
    MakeImage("Ground", p, {{0.5f, 0.0f}, {0.0f, 120.0f}, {720.0f, 240.0f}}, c.ground, "", 0.0f);
    MakeImage("Sun", p, {{1.0f, 1.0f}, {-140.0f, -140.0f}, {150.0f, 150.0f}}, {1.0f, 0.93f, 0.55f}, "circle");
    // A row of the game's pieces, seeded from the title so each card always looks the same.
    uint32_t state = static_cast<uint32_t>(std::string(c.title).size()) * 2654435761u;
    // A small generator of its own, so drawing a card leaves the game's random sequence alone.
    // Unsigned arithmetic wraps, as the method needs. Dropping the low 8 bits, the least random
    // ones, leaves 24, which a float holds exactly, so the result is at least 0 and below 1. Only
    // the title's length enters the seed: "YARN TUMBLE" and "SUNBEAM NAP", both 11 characters, get
    // the same row.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    // Centres stand at x -260, -130, 0, 130 and 260, sizes run from 70 up to 130 and heights from
    // -110 up to 50. The outer pieces thus stay inside the 720 wide picture. Each turn draws the
    // size first and the height second; swapping the two would change every card.
    for (int i = 0; i < 5; ++i) {
        const float size = 70.0f + 60.0f * next();
        const float x = -260.0f + 130.0f * static_cast<float>(i);
        const float y = -110.0f + 160.0f * next();
        MakeImage("Piece_" + std::to_string(i), p, {{0.5f, 0.5f}, {x, y}, {size, size}}, c.accent, c.sprite);
    }
    MakeImage("Cat", p, {{0.5f, 0.0f}, {0.0f, 230.0f}, {200.0f, 200.0f}}, palette::Tangerine, "cathead");
    MakeText("Tagline", t, {{0.5f, 0.0f}, {0.0f, 330.0f}, {820.0f, 80.0f}}, c.tagline, 48.0f, palette::Cocoa);
    // Only the picture of a button: it gets no Button component, so no click is handled here.
    MakeImage("Install", t, {{0.5f, 0.0f}, {0.0f, 200.0f}, {440.0f, 120.0f}}, palette::Mint, "", 60.0f);
    MakeText("InstallLabel", t, {{0.5f, 0.0f}, {0.0f, 200.0f}, {440.0f, 110.0f}}, "PLAY FREE", 60.0f,
             palette::Cream);
    return root;
}

// The mediation service's own drawing of its house inventory, then the provider over the SDK.
void BuildHouseAds(GameObject& root) {
    // The component sits on the template's root while the ad and the banner are canvases below it.
    // Hiding either canvas therefore leaves the component running, able to show it again.
    auto* provider = root.AddComponent<Quorvane::MediatedAdView>();
    GameObject* overlay = CanvasUnder("HouseAd", root.GetTransform(), 1000);
    MakeFill("Backdrop", overlay->GetTransform())
        ->AddComponent<Image>()
        ->SetColor({0.06f, 0.04f, 0.03f, 0.92f});
    // The backdrop hangs directly under the canvas to cover the whole screen; the card, countdown
    // and close button hang under SafeArea instead.
    Transform& safe = MakeFill("SafeArea", overlay->GetTransform(), true)->GetTransform();
    Image* card =
        MakeImage("Card", safe, {{0.5f, 0.5f}, {0.0f, 0.0f}, {920.0f, 1500.0f}}, palette::Cream, "", 56.0f);
    // The provider's list follows the table's order, and a new entry in kCreatives is picked up
    // here without further change.
    for (const Creative& c : kCreatives)
        provider->m_Creatives.emplace_back(BuildCreative(c, card->GetTransform()));
    MakeText("AdTag", safe, {{0.0f, 1.0f}, {110.0f, -60.0f}, {160.0f, 60.0f}}, "AD", 44.0f, palette::Cream);
    provider->m_Countdown = MakeText("Countdown", safe, {{0.5f, 0.0f}, {0.0f, 80.0f}, {800.0f, 80.0f}}, "",
                                     52.0f, palette::Cream);
    // No click handler is bound here, unlike the skip button of the ad player; the button is only
    // handed to the provider. The countdown is likewise handed over with empty text.
    Button* close = MakeButton("CloseAdButton", safe, {{1.0f, 1.0f}, {-110.0f, -70.0f}, {110.0f, 110.0f}},
                               palette::CocoaGlass, "X", 64.0f);
    provider->m_CloseButton = close;
    provider->m_Overlay = overlay;

    GameObject* banner = CanvasUnder("HouseBanner", root.GetTransform(), 950);
    Image* strip = MakeImage("Strip", banner->GetTransform(),
                             {{0.5f, 0.0f}, {0.0f, 80.0f}, {1080.0f, 160.0f}}, palette::Cocoa);
    // The icon takes its colour from the first creative while the text beside it is a literal.
    // Whoever reorders the table or renames that game must change the banner too.
    MakeImage("Icon", strip->GetTransform(), {{0.0f, 0.5f}, {110.0f, 0.0f}, {110.0f, 110.0f}},
              kCreatives[0].accent, "circle");
    MakeText("Text", strip->GetTransform(), {{0.5f, 0.5f}, {60.0f, 0.0f}, {820.0f, 100.0f}},
             "YARN TUMBLE - play free!", 52.0f, palette::Cream);
    provider->m_Banner = banner;
    root.AddComponent<ZunoAdProvider>();
    auto* bannerPlayer = root.AddComponent<BannerPlayer>();
    (void)bannerPlayer;
}

// Makes the ad player on a holder object, with its overlay as a child. The text and the CLOSE
// button go into NoProviderValues and are separate from the house ad's own countdown and close
// button. At sort order 990 this overlay lies under the house ad at 1000.
void BuildAdsPlayer(GameObject& root) {
    GameObject* holder = GameObject::Create("AdsPlayer", &root.GetTransform());
    GameObject* overlay = CanvasUnder("AdsOverlay", holder->GetTransform(), 990);
    Image* backdrop = MakeFill("Backdrop", overlay->GetTransform())->AddComponent<Image>();
    backdrop->SetColor({0.0f, 0.0f, 0.0f, 0.85f});
    backdrop->SetRaycastTarget(true); // nothing behind the ad takes the pointer
    Transform& safe = MakeFill("SafeArea", overlay->GetTransform(), true)->GetTransform();
    Text* time = MakeText("TimeDisplay", safe, {{0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 120.0f}}, "", 64.0f,
                          palette::Cream);
    Button* skip = MakeButton("SkipAdButton", safe, {{0.5f, 0.0f}, {0.0f, 240.0f}, {420.0f, 130.0f}},
                              palette::Tangerine, "CLOSE", 60.0f);
    auto* player = holder->AddComponent<AdsPlayer>();
    player->m_Overlay = overlay;
    player->NoProviderValues.TimeDisplay = time;
    player->NoProviderValues.SkipButton = skip;
    // The handler keeps a Ref and asks it at the moment of the click, so a click that arrives when
    // the player is gone does nothing.
    skip->OnClick.Bind(player, [ref = Ref<AdsPlayer>(player)] {
        if (AdsPlayer* p = ref.Get())
            p->OnCloseAd();
    });
}

// The rating dialog of the in-app review service, drawn by the game on a desktop.
void BuildStoreReview(GameObject& root) {
    GameObject* holder = GameObject::Create("StoreReview", &root.GetTransform());
    // The other canvases stay at 1000 or lower, so the question lies above any ad or reward panel.
    GameObject* dialog = CanvasUnder("StoreReviewDialog", holder->GetTransform(), 1100);
    Image* backdrop = MakeFill("Backdrop", dialog->GetTransform())->AddComponent<Image>();
    backdrop->SetColor(palette::Backdrop);
    backdrop->SetRaycastTarget(true); // the question is answered before the game goes on
    Transform& safe = MakeFill("SafeArea", dialog->GetTransform(), true)->GetTransform();
    Image* card =
        MakeImage("Card", safe, {{0.5f, 0.5f}, {0.0f, 40.0f}, {860.0f, 760.0f}}, palette::Cream, "", 56.0f);
    Transform& c = card->GetTransform();
    Image* badge =
        MakeImage("Badge", c, {{0.5f, 1.0f}, {0.0f, 0.0f}, {220.0f, 220.0f}}, palette::Tangerine, "circle");
    MakeImage("Cat", badge->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f}}, palette::Cream,
              "cathead");
    MakeText("Title", c, {{0.5f, 1.0f}, {0.0f, -190.0f}, {800.0f, 100.0f}}, "ENJOYING PAWZOLLA?", 68.0f,
             palette::Cocoa);
    MakeText("Text", c, {{0.5f, 1.0f}, {0.0f, -275.0f}, {780.0f, 70.0f}}, "Tap a star to rate the game.",
             46.0f, palette::Cocoa);

    // Added before the stars are made, because its m_StarOff is their starting colour.
    auto* review = holder->AddComponent<InGameStoreReview>();
    // Stars stand 150 apart from x -300 to 300, so at 130 wide they leave gaps of 20 and fit the
    // 860 wide card. m_Stars and m_StarLook are filled in the same pass and must stay parallel:
    // index 0 in both is "ReviewStar_1".
    for (int i = 0; i < 5; ++i) {
        Image* star =
            MakeImage("ReviewStar_" + std::to_string(i + 1), c,
                      {{0.5f, 0.5f}, {-300.0f + 150.0f * static_cast<float>(i), -20.0f}, {130.0f, 130.0f}},
                      review->m_StarOff, "star");
        // Needed by hand here, since the stars do not go through MakeButton.
        star->SetRaycastTarget(true);
        review->m_Stars.emplace_back(star->GetGameObject().AddComponent<Button>());
        review->m_StarLook.emplace_back(star);
    }
    review->m_RateButton = MakeButton("ReviewRate", c, {{0.5f, 0.0f}, {180.0f, 120.0f}, {320.0f, 130.0f}},
                                      palette::Mint, "RATE", 60.0f);
    review->m_LaterButton = MakeButton("ReviewLater", c, {{0.5f, 0.0f}, {-180.0f, 120.0f}, {320.0f, 130.0f}},
                                       palette::CocoaGlass, "LATER", 60.0f);
    review->m_Dialog = dialog;
}

// Wires two components: the Meter on the bar's track moves the slider and its trail, and RVReward
// on the panel holds that meter, the label and the gifts. The meter is made first because RVReward
// is given a reference to it.
void BuildRewardMeter(GameObject& root) {
    GameObject* canvas = CanvasUnder("RVRewardCanvas", root.GetTransform(), 800);
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();
    Image* panel = MakeImage("RVReward", safe, {{0.5f, 0.5f}, {0.0f, -420.0f}, {900.0f, 380.0f}},
                             palette::Cream, "", 48.0f);
    Transform& p = panel->GetTransform();
    MakeText("Title", p, {{0.5f, 1.0f}, {0.0f, -60.0f}, {820.0f, 80.0f}}, "VIDEO REWARDS", 56.0f,
             palette::Tangerine);
    const MeterParts bar =
        MakeMeterBar(p, {{0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 56.0f}}, palette::Shadow, palette::Mint, 28.0f);
    Image* track = bar.track;
    Image* trail = bar.trail;
    Slider* slider = bar.slider;
    auto* meter = track->GetGameObject().AddComponent<ui::Meter>();
    meter->m_Meter = slider;
    meter->m_TempMeter = trail;
    meter->m_Reverse = true; // the trail leads, the bar follows

    auto* reward = panel->GetGameObject().AddComponent<RVReward>();
    reward->m_Meter = Ref<MeterBar>(meter);
    reward->m_TillNextLabel =
        MakeText("TillNext", p, {{0.5f, 0.0f}, {0.0f, 70.0f}, {820.0f, 70.0f}}, "", 46.0f, palette::Cocoa);
    // Three gifts but only two pictures: the last gift is a star with nothing inside.
    // m_GiftRectTransforms therefore has one entry more than m_RewardPictures, and index 2 is
    // valid only in the first.
    for (int i = 0; i < 3; ++i) {
        Image* gift = MakeImage("Gift_" + std::to_string(i), track->GetTransform(),
                                {{0.5f, 0.5f}, {0.0f, 0.0f}, {84.0f, 84.0f}}, palette::Honey,
                                i == 2 ? "star" : "circle");
        RectTransform* rect = gift->GetRectTransform();
        // A tenth of the bar wide, placed by the meter on its threshold.
        rect->SetAnchors({0.0f, 0.5f}, {0.1f, 0.5f});
        // The x anchors already span a tenth of the track, so a width delta of 0 makes the gift 76
        // wide on the 760 bar. The y anchors coincide, so 84 is the full height.
        rect->SetSizeDelta({0.0f, 84.0f});
        reward->m_GiftRectTransforms.emplace_back(rect);
        if (i < 2)
            reward->m_RewardPictures.emplace_back(MakeImage("Picture", gift->GetTransform(),
                                                            {{0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f}},
                                                            palette::Cream, ""));
    }
}

// Plays the scene's ad once the SDK has started its mediation service.
class HouseAdDemo final : public Component {
protected:
    // Asks again each frame until the service has started and has a rewarded ad. It waits for the
    // rewarded one in both cases, also when the seed then picks the interstitial.
    void Update() override {
        if (!MediationService::Started() || !MediationService::IsRewardedAvailable(""))
            return;
        // Switched off before Play, so later frames cannot start a second ad.
        SetEnabled(false);
        // The choice hangs on the run's seed and not on a fresh draw, so a run can be repeated:
        // seed 2 gives the rewarded ad, seed 3 the interstitial.
        const bool rewarded = Random::Seed() % 2 == 0;
        AdsPlayer::Play(rewarded, rewarded ? "HouseAdSceneRewarded" : "HouseAdScene", [](bool watched) {
            if (watched)
                RVReward::Play("HouseAdScene");
        });
    }
};

} // namespace

// Stores the builders and creates no objects itself. Code that wants the ad objects must run this
// first and then instantiate "AdServices" by that name.
void RegisterAdContent() {
    Resources::RegisterTemplate("AdServices", [](GameObject& root) {
        BuildAdsPlayer(root);
        BuildHouseAds(root);
        BuildRewardMeter(root);
        BuildStoreReview(root);
    });
    // One house ad over a plain room colour: an interstitial, or with an even --seed a rewarded
    // ad whose watched end shows the reward meter.
    SceneManager::RegisterBuilder("HouseAd", [](Scene) {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag(Camera::kMainCameraTag);
        camera->AddComponent<Camera>()->SetBackgroundColor({0.98f, 0.86f, 0.72f});
        // Booted scenes have these already; alone, the scene brings the settings and a fresh record.
        if (!GameSettings::Instance())
            if (GameSettings* settings = Resources::Load<GameSettings>("GameSettings"))
                settings->Init();
        // A record that is already there is kept, so coming here from a booted game does not
        // replace the player's progress.
        if (!PlayerData::Instance())
            PlayerData::SetInstance(PlayerData::CreateNew());
        Resources::Instantiate("AdServices");
        Quorvane::SDKSetup::SetupSDK();
        // The demo checks the service every frame, so it does not matter whether the SDK is ready
        // by the time this builder returns.
        GameObject::Create("HouseAdDemo")->AddComponent<HouseAdDemo>();
    });
}

} // namespace pz::content
