#include <algorithm>
#include <memory>

#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/LevelIntro.h"
#include "game/widgets/AnimationCallback.h"

namespace pz::content {
namespace {

using namespace screens;

// Where the banner rests: over the room, below the clock and clear of the HUD's top rows.
constexpr Vector2 kRest{0.0f, -60.0f};

void Pose(Animator& a, float scale, float alpha, float rise) {
    a.GetTransform().SetLocalScale({scale, scale, 1.0f});
    if (auto* rect = dynamic_cast<RectTransform*>(&a.GetTransform()))
        rect->SetAnchoredPosition(kRest + Vector2(0.0f, rise));
    if (auto* group = a.GetGameObject().GetComponent<CanvasGroup>())
        group->SetAlpha(alpha);
}

// Pops in, holds until the intro's "Out" trigger, then rises and fades; the end of the way out
// reports "LevelIntroDone", which hides the banner.
std::shared_ptr<const AnimatorController> BannerController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "LevelIntro";
        c->AddTrigger("Out");
        c->AddState("In", 0.35f, false).OnPose = [](Animator& a, float t) {
            const float overshoot = 1.0f + 0.12f * std::sin(std::min(t, 1.0f) * 3.14159f);
            Pose(a, (0.6f + 0.4f * t) * overshoot, t, 0.0f);
        };
        c->AddState("Hold", 1.0f, true).OnPose = [](Animator& a, float) { Pose(a, 1.0f, 1.0f, 0.0f); };
        AnimatorController::State& out = c->AddState("Out", 0.35f, false);
        out.OnPose = [](Animator& a, float t) { Pose(a, 1.0f, 1.0f - t, 80.0f * t); };
        AnimationCallback::Attach(out, {{"LevelIntroDone", 1.0f, true}});
        AnimatorController::Transition& settle = c->AddTransition("In", "Hold");
        settle.HasExitTime = true;
        settle.ExitTime = 1.0f;
        using Mode = AnimatorController::ConditionMode;
        c->AddTransition("In", "Out", {{"Out", Mode::If, 0.0f}});
        c->AddTransition("Hold", "Out", {{"Out", Mode::If, 0.0f}});
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

} // namespace

void BuildLevelIntroBanner() {
    // Its own canvas: the HUD fades with the action phase, the banner with its animation.
    GameObject* canvas = MakeCanvas("LevelIntroCanvas", 5);
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();
    GameObject* intro = MakeElement("LevelIntro", safe, {{0.5f, 0.5f}, kRest, {1000.0f, 300.0f}});
    intro->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    intro->AddComponent<Animator>()->SetController(BannerController());

    // Cocoa card, honey title, cream text: readable over any room and palette.
    Image* card = MakeImage("Banner", intro->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 300.0f}},
                            palette::Cocoa, "", 60.0f);
    card->GetGameObject().SetActive(false); // the intro shows it when created
    Transform& c = card->GetTransform();
    MakeImage("Ribbon", c, {{0.5f, 1.0f}, {0.0f, 0.0f}, {620.0f, 24.0f}}, palette::Tangerine, "", 12.0f);
    Text* title =
        MakeText("LevelText", c, {{0.5f, 0.5f}, {0.0f, 52.0f}, {960.0f, 120.0f}}, "", 100.0f, palette::Honey);
    Text* detail = MakeText("DetailText", c, {{0.5f, 0.5f}, {0.0f, -70.0f}, {960.0f, 100.0f}}, "", 40.0f,
                            palette::Cream);
    auto* component = intro->AddComponent<LevelIntro>();
    component->LevelText = title;
    component->DetailText = detail;
    component->DisplayTime = 2.0f;
}

} // namespace pz::content
