#include <cmath>
#include <memory>
#include <string>

#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/screens/FrontEnd.h"

namespace pz::content {
namespace {

using namespace screens;

constexpr float kTwoPi = 6.2831853f;
constexpr Vector2 kHandRest{0.0f, 40.0f};

// The hand sways left and right, dipping at the ends of its swing like a finger dragging.
std::shared_ptr<const AnimatorController> DragHintController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "DragHint";
        c->AddState("Swipe", 1.8f, true).OnPose = [](Animator& a, float phase) {
            if (auto* rect = dynamic_cast<RectTransform*>(&a.GetTransform())) {
                const float swing = std::sin(phase * kTwoPi);
                rect->SetAnchoredPosition(kHandRest + Vector2(170.0f * swing, -18.0f * swing * swing));
            }
        };
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

} // namespace

void BuildFrontEndScene() {
    GameObject* canvas = MakeScreenCanvas("FrontEndCanvas", 10);
    canvas->AddComponent<FrontEnd>();
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();

    Image* banner = MakeImage("TitleBanner", safe, {{0.5f, 0.80f}, {0.0f, 0.0f}, {860.0f, 250.0f}},
                              palette::Tangerine, "", 72.0f);
    MakeShadowedText("Title", banner->GetTransform(), {{0.5f, 0.5f}, {0.0f, 6.0f}, {820.0f, 200.0f}},
                     "Pawzolla", 168.0f, palette::Cream);

    // Built each time the screen opens, so it names the level about to be played.
    const LevelSettings* level = GameInstance::CurrentLevel();
    Image* levelPill = MakeImage("LevelPanel", safe, {{0.5f, 0.80f}, {0.0f, -205.0f}, {420.0f, 100.0f}},
                                 palette::CocoaGlass, "", 50.0f);
    MakeText("LevelLabel", levelPill->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 90.0f}},
             level ? level->displayString : "", 60.0f, palette::Cream);

    GameObject* hint = MakeElement("DragHint", safe, {{0.5f, 0.2f}, {0.0f, 0.0f}, {700.0f, 320.0f}});
    Image* hand = MakeImage("Hand", hint->GetTransform(), {{0.5f, 0.5f}, kHandRest, {170.0f, 170.0f}},
                            palette::Cream, "hand");
    hand->GetGameObject().AddComponent<Animator>()->SetController(DragHintController());
    // On a dark pill: the floor behind it is pale.
    Image* pill =
        MakeImage("HintPanel", hint->GetTransform(), {{0.5f, 0.5f}, {0.0f, -110.0f}, {560.0f, 100.0f}},
                  palette::CocoaGlass, "", 50.0f);
    MakeText("HintLabel", pill->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {540.0f, 90.0f}}, "DRAG TO PLAY",
             64.0f, palette::Cream);
}

} // namespace pz::content
