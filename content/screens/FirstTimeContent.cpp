/*
 * Builds the first-time tutorial's visuals and the FTUECinematics component that runs them: a
 * screen hint with a dragging hand, and a pulsing glow in the game world. Both motions are looping
 * one-state animator controllers whose pose callbacks compute a position or scale from the phase.
 * The glow and the prop spawner are handed to the component directly, while the hint is linked to
 * it by name alone.
 */
#include <cmath>
#include <memory>

#include "content/props/ModelParts.h"
#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/PropRespawner.h"
#include "game/screens/FTUECinematics.h"

namespace pz::content {
namespace {

using namespace screens;

constexpr float kTwoPi = 6.2831853f;
// Shared by the hand's initial placement and its animation; the pose sets an absolute position, so
// the hand can be moved only by changing this.
constexpr Vector2 kHandRest{0.0f, 60.0f};

// The hand drags to the right and lifts back, the move the first level asks for.
std::shared_ptr<const AnimatorController> GestureController() {
    // Made on first use and then shared. The pose callback captures nothing and works on the
    // Animator it is given, so sharing is possible.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "FTUEGesture";
        c->AddState("Drag", 1.6f, true).OnPose = [](Animator& a, float phase) {
            if (auto* rect = dynamic_cast<RectTransform*>(&a.GetTransform())) {
                // Rises from 0 to 1 over the first 70% of the cycle and falls back over the rest,
                // so the loop has no jump. Phase 0.35 gives 0.5, the middle of the path from -150
                // to 150; phase 0.85 gives 0.5 again on the way back.
                const float push = phase < 0.7f ? phase / 0.7f : 1.0f - (phase - 0.7f) / 0.3f;
                rect->SetAnchoredPosition(kHandRest + Vector2(-150.0f + 300.0f * push, 0.0f));
            }
        };
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

// The prompt breathes on the paw so the eye finds it.
std::shared_ptr<const AnimatorController> PromptController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "FTUEPrompt";
        c->AddState("Glow", 0.9f, true).OnPose = [](Animator& a, float phase) {
            // Swings between 0.75 and 1.25 and is 1 at both ends of the cycle, so the loop is
            // seamless.
            const float s = 1.0f + 0.25f * std::sin(phase * kTwoPi);
            a.GetTransform().SetLocalScale({s, s, s});
        };
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

void BuildGesture() {
    // No pointer to this canvas or its children is passed on, so a rename has to be matched in the
    // cinematic's lookup.
    GameObject* canvas = MakeCanvas("FTUEGesture", 8);
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();
    // Low on the screen, under the table, where the player's thumb rests.
    GameObject* hint = MakeElement("Hint", safe, {{0.5f, 0.22f}, {0.0f, 0.0f}, {760.0f, 360.0f}});
    Image* hand = MakeImage("Hand", hint->GetTransform(), {{0.5f, 0.5f}, kHandRest, {170.0f, 170.0f}},
                            palette::Cream, "hand");
    hand->GetGameObject().AddComponent<Animator>()->SetController(GestureController());
    // Dark pill, cream words: the floor behind is pale.
    Image* pill = MakeImage("GestureTextPanel", hint->GetTransform(),
                            {{0.5f, 0.5f}, {0.0f, -110.0f}, {620.0f, 104.0f}}, palette::Cocoa, "", 52.0f);
    MakeText("GestureText", pill->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 94.0f}},
             "DRAG TO PLAY", 66.0f, palette::Cream);
    // Left active: the cinematic finds it by name when it starts, and hides it until the prompt.
}

GameObject* BuildPrompt(Transform& root) {
    GameObject* prompt = GameObject::Create("PromptVFX", &root);
    GameObject& glow = AddPart(*prompt, "Glow", PartShape::Sphere, {0.22f, 0.22f, 0.22f},
                               PartLook{{1.0f, 0.85f, 0.35f, 0.55f}}, {0, 0, 0});
    // Gives the glow a material of its own, so the emission does not touch the one AddPart
    // assigned. The colour repeats the part's look, so change both together.
    if (auto* renderer = glow.GetComponent<MeshRenderer>()) {
        auto material = std::make_shared<Material>("PromptGlow", Color{1.0f, 0.85f, 0.35f, 0.55f});
        material->SetFloat("_Emission", 1.0f);
        renderer->SetMaterial(std::move(material));
    }
    // Animates the parent, so the pulse multiplies the sphere's own 0.22 scale instead of
    // overwriting it.
    prompt->AddComponent<Animator>()->SetController(PromptController());
    return prompt;
}

} // namespace

void BuildFirstTimeCinematics(Transform& gameRoot, PropRespawner* spawner) {
    // Comes first so that the hint already exists when the cinematic starts and looks for it.
    BuildGesture();
    GameObject* go = GameObject::Create("FTUECinematics", &gameRoot);
    auto* cinematics = go->AddComponent<FTUECinematics>();
    cinematics->PropSpawner = spawner;
    // The glow is a child of the game root, beside the cinematics object rather than under it.
    cinematics->m_PromptVFX = BuildPrompt(gameRoot);
    cinematics->m_SpawnOwnerAtBeginning = false;
}

} // namespace pz::content
