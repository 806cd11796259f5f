#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/screens/LoadingScreen.h"

namespace pz::content {

using namespace screens;

void BuildLoadingScene() {
    // The loading screen is drawn before the game scene and its camera exist: it brings its own
    // main camera, which goes with the scene when the game scene replaces it.
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag(Camera::kMainCameraTag);
    camera->AddComponent<Camera>()->SetBackgroundColor({0.98f, 0.86f, 0.72f});

    // The screen's object survives the game scene's load: the canvas is that object.
    GameObject* canvas = MakeCanvas("LoadingScreen", 100);
    auto* screen = canvas->AddComponent<LoadingScreen>();
    screen->m_MinimumLoadTime = 1.5f;
    // Opaque: the game scene is built behind it. Each of the two faces has its own backdrop, so
    // that once a promotion has closed the screen (root at alpha 0, frame hidden) shows nothing.
    GameObject* root = MakeFill("LoadingRoot", canvas->GetTransform());
    root->AddComponent<CanvasGroup>();
    screen->m_LoadingRoot = root;
    MakeFill("Backdrop", root->GetTransform())->AddComponent<Image>()->SetColor({0.98f, 0.86f, 0.72f});
    Transform& r = MakeFill("SafeArea", root->GetTransform(), true)->GetTransform();

    // The frame the publisher's promotion plays in (its library draws the promotion over it).
    GameObject* frame = MakeFill("CrossPromoFrame", canvas->GetTransform());
    MakeFill("Backdrop", frame->GetTransform())->AddComponent<Image>()->SetColor({0.98f, 0.86f, 0.72f});
    screen->m_CrossPromoFrame = Ref<RectTransform>(&RectOf(*frame));
    frame->SetActive(false);

    Image* banner = MakeImage("TitleBanner", r, {{0.5f, 0.62f}, {0.0f, 0.0f}, {860.0f, 250.0f}},
                              palette::Tangerine, "", 72.0f);
    MakeShadowedText("Title", banner->GetTransform(), {{0.5f, 0.5f}, {0.0f, 6.0f}, {820.0f, 200.0f}},
                     "Pawzolla", 168.0f, palette::Cream);

    // A dark track with a honey fill: readable on the warm backdrop at any fill.
    Image* track =
        MakeImage("LoadingBar", r, {{0.5f, 0.36f}, {0.0f, 0.0f}, {760.0f, 64.0f}}, palette::Cocoa, "", 32.0f);
    auto* bar = track->GetGameObject().AddComponent<Slider>();
    bar->SetInteractable(false);
    Image* fill =
        MakeImage("Fill", track->GetTransform(), {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
                  palette::Honey, "", 26.0f);
    RectTransform& fillRect = RectOf(fill->GetGameObject());
    fillRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    fillRect.SetSizeDelta({0.0f, -16.0f});
    bar->SetFillRect(&fillRect);
    bar->SetValueWithoutNotify(0.0f);
    screen->m_LoadingBar = bar;
    screen->m_LoadingPercent = MakeText("LoadingPercent", r, {{0.5f, 0.36f}, {0.0f, -90.0f}, {400.0f, 80.0f}},
                                        "0%", 60.0f, palette::Cocoa);
}

} // namespace pz::content
