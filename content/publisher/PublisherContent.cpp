/*
 * Supplies the publisher SDK with its configuration assets and with the interface it draws
 * through, all built in code. Each JSON asset has a loader that picks its text, from a file named
 * by an environment variable or else from the constants embedded here, and parses it. The
 * templates build a canvas under the root they are given. For the consent and promotion views a
 * presenter is added to the root first; three helpers then build one view each, store it in the
 * presenter's fields and route button clicks back to the presenter.
 */
#include "content/publisher/PublisherContent.h"

#include <cstdlib>
#include <string>

#include "content/screens/UIKit.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/publisher_sdk/DebugInterstitial.h"
#include "game/publisher_sdk/GameInfos.h"
#include "game/publisher_sdk/HideButton.h"
#include "game/publisher_sdk/PromoPresenter.h"
#include "game/publisher_sdk/QuorvaneCustomConstants.h"
#include "game/publisher_sdk/QuorvaneInternal.h"
#include "game/publisher_sdk/QuorvaneSettings.h"

namespace pz::content {
namespace {

using namespace screens;

// Made-up identifiers: the real ones come from the environment (QUORVANE_..., see ConfigReader)
// or a file named by PAWZOLLA_QUORVANE_SETTINGS.
constexpr const char* kSettings = R"json({
  "StudioName": "Pawzolla Studio",
  "GameName": "Pawzolla",
  "BannerHeight": 180,
  "GameState": 1,
  "SKAdNetworksId": ["example0000.skadnetwork"],
  "AndroidConfiguration": {
    "FacebookAppId": "000000000000000-example",
    "GameAnalyticsGameKey": "example-ga-game-key-android",
    "GameAnalyticsSecretKey": "example-ga-secret-key-android",
    "MediationAppId": "example-mediation-app-android",
    "MediationName": "house",
    "AdMobAppId": "ca-app-pub-0000000000000000~0000000000",
    "RewardedVideoId": "example-rewarded-android",
    "InterstitialId": "example-interstitial-android",
    "BannerId": "example-banner-android",
    "AppsflyerApiKey": "example-attribution-key-android",
    "AppsFlyerAppid": "com.example.pawzolla",
    "CrossPromotionBundle": "com.example.pawzolla"
  },
  "IosConfiguration": {
    "FacebookAppId": "000000000000000-example",
    "GameAnalyticsGameKey": "example-ga-game-key-ios",
    "GameAnalyticsSecretKey": "example-ga-secret-key-ios",
    "MediationAppId": "example-mediation-app-ios",
    "MediationName": "house",
    "AdMobAppId": "ca-app-pub-0000000000000000~0000000001",
    "RewardedVideoId": "example-rewarded-ios",
    "InterstitialId": "example-interstitial-ios",
    "BannerId": "example-banner-ios",
    "AppsflyerApiKey": "example-attribution-key-ios",
    "AppsFlyerAppid": "id0000000000",
    "CrossPromotionBundle": "com.example.pawzolla"
  }
}
)json";

// A separate asset with its own environment variable. It carries a BannerHeight of 200 while the
// settings above have one of 180, so editing one does not change the other.
constexpr const char* kConstants = R"json({
  "InterstitialDelay": 30,
  "BannerHeight": 200,
  "AppsflyerCustomKey": ""
}
)json";

// The text of the built-in asset, or of the file the environment variable names.
std::string Source(const char* variable, const char* builtIn, std::string& name) {
    // An unset variable and an empty one count the same: both go quietly to the built-in text.
    if (const char* path = std::getenv(variable); path && *path) {
        if (auto text = FileUtil::ReadAll(path)) {
            // The name changes only once the file has been read, so it describes the text that is
            // returned, and messages about bad content can point to the right source.
            name = path;
            return *text;
        }
        // An unreadable file is reported but does not stop the start-up. The fallback covers
        // reading only: a file that can be read is returned as it is, whatever it contains.
        Log::Error(std::string("QuorvaneSDK > cannot read ") + path + " (from " + variable +
                   "); using the built-in configuration.");
    }
    // The caller's preset name is left alone here and still fits, since it names the built-in
    // text.
    return builtIn;
}

// Builds the window from back to front: a full-screen backdrop, a card in the safe area, then the
// card's contents. Layouts give anchor, offset and size, so the title is measured down from the
// card's top edge and the buttons up from its bottom. The finished objects go into the presenter's
// fields; nothing here hides or shows them.
void BuildConsentWindow(Quorvane::PromoPresenter& presenter, Transform& root) {
    GameObject* window = MakeFill("ConsentWindow", root);
    Image* backdrop = window->AddComponent<Image>();
    backdrop->SetColor(palette::Backdrop);
    backdrop->SetRaycastTarget(true); // the game waits behind the window
    Transform& safe = MakeFill("SafeArea", window->GetTransform(), true)->GetTransform();
    Image* card =
        MakeImage("Card", safe, {{0.5f, 0.5f}, {0.0f, 0.0f}, {920.0f, 1180.0f}}, palette::Cream, "", 56.0f);
    Transform& c = card->GetTransform();
    MakeImage("Paw", c, {{0.5f, 1.0f}, {0.0f, -140.0f}, {150.0f, 150.0f}}, palette::Tangerine, "cathead");
    MakeText("Title", c, {{0.5f, 1.0f}, {0.0f, -290.0f}, {820.0f, 100.0f}}, "YOUR PRIVACY", 76.0f,
             palette::Cocoa);
    // One label per line: labels do not wrap.
    const char* body[] = {"We and our partners use data from this", "device to measure the game and to show",
                          "ads that fit you. You can change your", "mind at any time from the pause menu."};
    // Lines step down by their own height of 60, at 230, 170, 110 and 50 above the card's centre.
    // The count has to match the body array.
    for (int i = 0; i < 4; ++i)
        MakeText("Body_" + std::to_string(i), c, {{0.5f, 0.5f}, {0.0f, 230.0f - 60.0f * i}, {840.0f, 60.0f}},
                 body[i], 42.0f, palette::Cocoa);
    // The buttons keep a handle, not a bare pointer, and each click checks it, so a click with no
    // presenter left does nothing.
    Ref<Quorvane::PromoPresenter> self(&presenter);
    MakeButton("AcceptButton", c, {{0.5f, 0.0f}, {0.0f, 330.0f}, {640.0f, 130.0f}}, palette::Mint, "ACCEPT",
               60.0f, palette::Cream, [self] {
                   if (auto* p = self.Get())
                       p->OnAccept();
               });
    MakeButton("RefuseButton", c, {{0.5f, 0.0f}, {0.0f, 180.0f}, {640.0f, 110.0f}}, palette::CocoaGlass,
               "NO, THANKS", 52.0f, palette::Cream, [self] {
                   if (auto* p = self.Get())
                       p->OnRefuse();
               });
    MakeButton("ReadMoreButton", c, {{0.5f, 0.0f}, {0.0f, 60.0f}, {420.0f, 80.0f}}, palette::Cream,
               "Read more", 40.0f, palette::Tangerine, [self] {
                   if (auto* p = self.Get())
                       p->OnReadMore();
               });
    // Made after the body lines and in the card's own colour, so while visible it covers them: it
    // spans 300 to -60 around the card's centre, the body text 260 to 20. The buttons start lower,
    // at about -195, and stay usable.
    Image* more =
        MakeImage("ReadMore", c, {{0.5f, 0.5f}, {0.0f, 120.0f}, {840.0f, 360.0f}}, palette::Cream, "", 24.0f);
    const char* lines[] = {"What we keep: the levels you play, the ads",
                           "you watch and a random device id. Who sees",
                           "it: our analytics and advertising partners.",
                           "Refusing keeps the game whole; ads are", "then not chosen for you."};
    // Five lines at 120, 60, 0, -60 and -120 fill the 360-high panel evenly around its centre.
    for (int i = 0; i < 5; ++i)
        MakeText("More_" + std::to_string(i), more->GetTransform(),
                 {{0.5f, 0.5f}, {0.0f, 120.0f - 60.0f * i}, {800.0f, 56.0f}}, lines[i], 36.0f,
                 palette::Cocoa);
    presenter.m_ConsentWindow = window;
    presenter.m_ReadMore = &more->GetGameObject();
}

// Same layering as the consent window, but with an opaque backdrop, so the game neither shows
// through nor receives the pointer. The backdrop fills the whole screen while the contents keep to
// the safe area.
void BuildPromotion(Quorvane::PromoPresenter& presenter, Transform& root) {
    GameObject* promo = MakeFill("Promotion", root);
    Image* backdrop = promo->AddComponent<Image>();
    backdrop->SetColor({0.20f, 0.45f, 0.75f, 1.0f});
    backdrop->SetRaycastTarget(true);
    Transform& safe = MakeFill("SafeArea", promo->GetTransform(), true)->GetTransform();
    MakeText("Title", safe, {{0.5f, 1.0f}, {0.0f, -200.0f}, {900.0f, 140.0f}}, "FISHBOWL FRENZY", 96.0f,
             palette::Cream);
    Image* bowl = MakeImage("Bowl", safe, {{0.5f, 0.5f}, {0.0f, 80.0f}, {640.0f, 640.0f}},
                            {0.75f, 0.90f, 1.0f, 0.9f}, "circle");
    // The fish stand 120 apart at x = -180, -60, 60 and 180, and the remainder lifts every second
    // one by 50, giving heights of -60, -10, -60 and -10.
    for (int i = 0; i < 4; ++i)
        MakeImage("Fish_" + std::to_string(i), bowl->GetTransform(),
                  {{0.5f, 0.5f}, {-180.0f + 120.0f * i, -60.0f + 50.0f * (i % 2)}, {110.0f, 70.0f}},
                  {1.0f, 0.60f, 0.20f}, "circle");
    MakeText("Tagline", safe, {{0.5f, 0.0f}, {0.0f, 420.0f}, {900.0f, 80.0f}},
             "From the makers of Pawzolla - free to play!", 48.0f, palette::Cream);
    Ref<Quorvane::PromoPresenter> self(&presenter);
    // Anchored to the top right corner of the safe area, so the negative offsets move the button
    // inwards on any screen shape.
    MakeButton("ClosePromotion", safe, {{1.0f, 1.0f}, {-110.0f, -90.0f}, {110.0f, 110.0f}},
               palette::CocoaGlass, "X", 64.0f, palette::Cream, [self] {
                   if (auto* p = self.Get())
                       p->OnClosePromotion();
               });
    MakeButton("Install", safe, {{0.5f, 0.0f}, {0.0f, 260.0f}, {520.0f, 130.0f}}, palette::Mint, "PLAY FREE",
               60.0f, palette::Cream, [] {});
    presenter.m_Promotion = promo;
}

void BuildSquare(Quorvane::PromoPresenter& presenter, Transform& root) {
    Image* square = MakeImage("PromoSquare", root, {{0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 240.0f}},
                              palette::Honey, "", 32.0f);
    Transform& s = square->GetTransform();
    // Raised by 24 to make room for the label: the icon covers 69 to 219 of the square's 240
    // height, the label 11 to 61.
    MakeImage("Icon", s, {{0.5f, 0.5f}, {0.0f, 24.0f}, {150.0f, 150.0f}}, {1.0f, 0.60f, 0.20f}, "circle");
    MakeText("Label", s, {{0.5f, 0.0f}, {0.0f, 36.0f}, {230.0f, 50.0f}}, "NEW GAME", 34.0f, palette::Cocoa);
    // The presenter gets both the object and its rectangle, so it can show the square and place it
    // without looking up the component.
    presenter.m_Square = &square->GetGameObject();
    presenter.m_SquareRect = Ref<RectTransform>(square->GetRectTransform());
}

} // namespace

// Hands over loaders and builders under the names the SDK looks them up by; the reading, parsing
// and building all sit in the lambdas.
void RegisterPublisherContent() {
    Resources::RegisterAsset<Quorvane::GameInfos>(Quorvane::QuorvaneInternal::SettingsPath, [] {
        // Starts as the label for the embedded text; Source replaces it with the path when a file
        // is used, and FromJson receives whichever applies.
        std::string name = "the built-in QuorvaneSettings";
        const std::string text = Source("PAWZOLLA_QUORVANE_SETTINGS", kSettings, name);
        return Quorvane::GameInfos::FromJson(text, name);
    });
    Resources::RegisterAsset<Quorvane::QuorvaneCustomConstants>(
        Quorvane::QuorvaneInternal::ConstantsPath, [] {
            std::string name = "the built-in QuorvaneConstants";
            const std::string text = Source("PAWZOLLA_QUORVANE_CONSTANTS", kConstants, name);
            return Quorvane::QuorvaneCustomConstants::FromJson(text, name);
        });
    Resources::RegisterAsset<Quorvane::QuorvaneSettings>(Quorvane::QuorvaneSettings::ResourcePath, [] {
        // This asset is filled in directly, with no JSON and no environment variable, so changing
        // the bridge's log level means changing the code.
        auto settings = std::make_unique<Quorvane::QuorvaneSettings>();
        settings->logLevel = Quorvane::LogLevel::DEBUG;
        return settings;
    });
    // The strip behind the banner: full width at the bottom; the SDK sets its height.
    Resources::RegisterTemplate("BannerBackground", [](GameObject& root) {
        // The number is the canvas's sorting order. At 940 the strip stays below the consent and
        // promotion views, which use 1100.
        GameObject* canvas = MakeCanvas("BannerBackgroundCanvas", 940);
        canvas->GetTransform().SetParent(&root.GetTransform(), false);
        // Anchor and pivot are both at the bottom centre, so when the height changes the strip
        // grows upwards and its lower edge stays on the screen's edge.
        Image* strip = MakeImage("Strip", canvas->GetTransform(),
                                 {{0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, 200.0f}, {0.5f, 0.0f}},
                                 {0.10f, 0.06f, 0.04f, 1.0f});
        (void)strip;
    });
    // The development back end's full-screen ad: a text and a hide button that fills up over its
    // timer and then closes the ad.
    Resources::RegisterTemplate(Quorvane::DebugInterstitial::TemplatePath, [](GameObject& root) {
        GameObject* canvas = MakeCanvas("DebugInterstitialCanvas", Quorvane::DebugInterstitial::SortingOrder);
        canvas->GetTransform().SetParent(&root.GetTransform(), false);
        Image* backdrop = MakeFill("Backdrop", canvas->GetTransform())->AddComponent<Image>();
        backdrop->SetColor({0.10f, 0.12f, 0.20f, 0.95f}); // takes the pointer: nothing behind the ad
        Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();
        auto* view = root.AddComponent<Quorvane::DebugInterstitial>();
        // Left empty here; the view keeps the label so that the text can be filled in when an ad
        // is shown.
        view->_interstitialText =
            MakeText("DebugInterstitialText", safe, {{0.5f, 0.5f}, {0.0f, 120.0f}, {940.0f, 300.0f}}, "",
                     52.0f, palette::Cream);
        // The hide button is three layers, each made after the one it must cover: a dark track,
        // the coloured fill of the same size, then the label. Changing the order would let the
        // fill hide the word.
        Image* track = MakeImage("HideButton", safe, {{0.5f, 0.5f}, {0.0f, -260.0f}, {420.0f, 130.0f}},
                                 palette::CocoaGlass, "", 30.0f);
        track->SetRaycastTarget(true);
        Image* fill =
            MakeImage("HideFill", track->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 130.0f}},
                      palette::Tangerine, "", 30.0f);
        // Horizontal filling reveals the image from one side by a fraction between 0 and 1.
        // Starting at 0 leaves only the track visible.
        fill->SetFillMethod(Image::FillMethod::Horizontal);
        fill->SetFillAmount(0.0f);
        MakeText("HideButtonLabel", track->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 120.0f}},
                 "HIDE", 56.0f, palette::Cream);
        // The behaviour sits on the track beside its Button and drives the fill through HideImage;
        // the view then holds the behaviour. All three links are set here because the parts are
        // created separately.
        auto* hide = track->GetGameObject().AddComponent<Quorvane::HideButton>();
        hide->HideImage = fill;
        hide->m_Button = track->GetGameObject().AddComponent<Button>();
        view->_hideButton = hide;
    });
    Resources::RegisterTemplate("QuorvaneViews", [](GameObject& root) {
        GameObject* canvas = MakeCanvas("QuorvaneCanvas", 1100); // over the game and its ads
        canvas->GetTransform().SetParent(&root.GetTransform(), false);
        // Must exist before the helpers run, since they write to its fields and their buttons take
        // a handle to it.
        auto* presenter = root.AddComponent<Quorvane::PromoPresenter>();
        // All three views share one canvas, so the order sets the layering: the promotion covers
        // the square, and the consent window, made last, covers both.
        BuildSquare(*presenter, canvas->GetTransform());
        BuildPromotion(*presenter, canvas->GetTransform());
        BuildConsentWindow(*presenter, canvas->GetTransform());
    });
}

} // namespace pz::content
