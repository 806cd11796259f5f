#include <memory>
#include <string>

#include "content/customization/CustomizationContent.h"
#include "content/gameplay/CatModel.h"
#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/CatCustomization.h"
#include "game/screens/RevealScreen.h"

namespace pz::content {

using namespace screens;

namespace {

// Where the preview cat sits: this far in front of the main camera, a little below its axis,
// so it stands in the clear band between the screen's title and its buttons.
constexpr float kPreviewDistance = 2.6f;
constexpr float kPreviewDrop = 0.45f;

// The cat's own controller, entered at its idle pose: the preview never walks in, so it never
// raises the walk-in's event that the table's input listens for.
std::shared_ptr<const AnimatorController> PreviewController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        // Copied by value before it is changed, so cats on the regular controller keep their own
        // default state and events.
        auto c = std::make_shared<AnimatorController>(*CatController());
        c->Name = "PreviewCat";
        c->DefaultState = "Idle";
        // Every state loses its events, not just the walk-in, so none can be raised whichever
        // state the preview reaches.
        for (AnimatorController::State& state : c->States)
            state.Events.clear();
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

// The cat is created without a parent, so it belongs to the world and not to the canvas layout.
// The screen reaches it through m_PreviewObject.
GameObject* BuildPreviewCat() {
    GameObject* root = GameObject::Create("PreviewCat");
    const CatParts parts = BuildCatModel(*root);
    root->AddComponent<Animator>()->SetController(PreviewController());
    auto* customization = root->AddComponent<CatCustomization>();
    ConfigureCatCustomization(*customization, *parts.hatNode);
    customization->ShowsPreviews = true;
    for (MeshRenderer* fur : parts.fur)
        customization->SkinMeshes.emplace_back(fur);
    // For a camera at (0, 2, 0) looking along +z, the cat stands at (0, 1.55, 2.6). The drop
    // follows the world's vertical even if the camera is tilted, and the cat does not follow later
    // camera moves. Without a main camera it stays where it was created.
    if (const Camera* camera = Camera::Main()) {
        const Transform& eye = camera->GetTransform();
        root->GetTransform().SetPosition(eye.Position() + eye.Forward() * kPreviewDistance -
                                         Vector3(0.0f, kPreviewDrop, 0.0f));
    }
    root->GetTransform().SetLocalScale(Vector3(0.9f));
    return root;
}

} // namespace

void BuildRevealScene() {
    GameObject* canvas = MakeScreenCanvas("ProgressCanvas", 30);
    auto* screen = canvas->AddComponent<RevealScreen>();
    // The middle of the screen stays clear for the preview cat; the bands above and below carry
    // the texts and buttons on dark glass so they read over any room.
    Image* shade = MakeFill("Backdrop", canvas->GetTransform())->AddComponent<Image>();
    shade->SetColor({0.10f, 0.06f, 0.04f, 0.25f});
    shade->SetRaycastTarget(true);
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();

    GameObject* reveal = MakeFill("RevealPanel", safe);
    Transform& r = reveal->GetTransform();
    Image* top = MakeImage("TopBand", r, {{0.5f, 1.0f}, {0.0f, -140.0f}, {960.0f, 400.0f}, {0.5f, 1.0f}},
                           palette::CocoaGlass, "", 56.0f);
    Transform& t = top->GetTransform();
    MakeImage("Ribbon", t, {{0.5f, 1.0f}, {0.0f, 0.0f}, {720.0f, 140.0f}}, palette::Tangerine, "", 70.0f);
    MakeShadowedText("Title", t, {{0.5f, 1.0f}, {0.0f, 0.0f}, {700.0f, 120.0f}}, "NEW GIFT!", 84.0f,
                     palette::Cream);
    MakeImage("GiftIcon", t, {{0.0f, 1.0f}, {110.0f, -30.0f}, {120.0f, 120.0f}}, palette::Honey, "gift");
    screen->m_UnlockNameLabel = MakeText("UnlockName", t, {{0.5f, 0.5f}, {0.0f, -20.0f}, {880.0f, 110.0f}},
                                         "", 76.0f, palette::Honey);
    screen->m_UnlockContextLabel = MakeText(
        "UnlockContext", t, {{0.5f, 0.0f}, {0.0f, 70.0f}, {880.0f, 80.0f}}, "", 46.0f, palette::Cream);

    const Ref<RevealScreen> self(screen);
    const auto call = [self](void (RevealScreen::*button)()) {
        return [self, button] {
            if (RevealScreen* s = self.Get())
                (s->*button)();
        };
    };
    GameObject* claim =
        MakeButton("ClaimButton", r, {{0.5f, 0.0f}, {0.0f, 580.0f}, {600.0f, 160.0f}}, palette::Mint,
                   "WATCH & CLAIM", 52.0f, palette::Cream, call(&RevealScreen::OnClaim));
    MakeImage("PlayIcon", claim->GetTransform(), {{0.0f, 0.5f}, {80.0f, 0.0f}, {76.0f, 76.0f}},
              palette::Cream, "play");
    // The label keeps to the button's part right of the icon, so the two never overlap.
    if (Transform* label = claim->GetTransform().Find("ClaimButtonLabel")) {
        RectTransform& rect = RectOf(label->GetGameObject());
        rect.SetAnchoredPosition({60.0f, 0.0f});
        rect.SetSizeDelta({600.0f - 160.0f, 150.0f});
    }
    GameObject* lose =
        MakeButton("LoseButton", r, {{0.5f, 0.0f}, {0.0f, 420.0f}, {380.0f, 100.0f}}, palette::CocoaGlass,
                   "LOSE IT", 48.0f, palette::Cream, call(&RevealScreen::OnLose));
    screen->m_ClaimButtons = {claim, lose};
    screen->m_NoClaimButton =
        MakeButton("FreeClaimButton", r, {{0.5f, 0.0f}, {0.0f, 580.0f}, {600.0f, 160.0f}}, palette::Mint,
                   "COLLECT", 72.0f, palette::Cream, call(&RevealScreen::OnFreeClaim));
    screen->m_RevealPanel = reveal;
    screen->m_ContinueButton =
        MakeButton("NextButton", safe, {{0.5f, 0.0f}, {0.0f, 290.0f}, {340.0f, 84.0f}}, palette::CocoaGlass,
                   "CONTINUE", 40.0f, palette::Cream, call(&RevealScreen::OnContinue));
    if (Transform* label = screen->m_ContinueButton->GetTransform().Find("NextButtonLabel"))
        screen->m_ContinueLabel = label->GetGameObject().GetComponent<Text>();
    if (AudioClipPtr clip = AudioClipLibrary::Get("Click"))
        screen->m_ButtonSFX.m_AudioClips = {clip};
    screen->m_PreviewObject = BuildPreviewCat();
}

} // namespace pz::content
