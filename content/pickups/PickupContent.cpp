/*
 * Builds the collectable star, coin, coin bag and key, along with the particle bursts they refer
 * to. Each pickup has its behaviour, trigger, path and flight on the root and its visible parts
 * under a child named "Model", so the looks can be scaled, tilted or flown apart from the root.
 * RegisterPickupContent ties the builders to template names, and the builders run later, when a
 * template is instantiated.
 */
#include "content/pickups/PickupContent.h"

#include <memory>
#include <string>

#include "content/props/ModelParts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PhysicsActivator.h"
#include "game/gameplay/PickupCoin.h"
#include "game/gameplay/PickupKey.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/SinMovement.h"
#include "game/widgets/UITranslation.h"

// Pickups float in the plane z = 0 and face the camera, which looks along -z. Their roots sit on
// the ignore-raycast layer so the props' downward probes never see them.
namespace pz::content {

namespace {
constexpr Color kGold{1.0f, 0.8f, 0.18f}, kDeepGold{0.85f, 0.6f, 0.1f}, kSack{0.62f, 0.42f, 0.22f};
constexpr Color kTie{0.85f, 0.2f, 0.2f}, kLabel{1.0f, 0.98f, 0.9f};

// Every call makes a new material, so a change to one does not spread to others of the same name.
std::shared_ptr<Material> Shiny(const char* name, Color color, float emission) {
    auto m = std::make_shared<Material>(name, color);
    m->SetFloat("_Glossiness", 0.8f);
    m->SetFloat("_Emission", emission);
    return m;
}

// The appearance of a sequential star: its model pops up from nothing.
std::shared_ptr<const AnimatorController> StarController() {
    // Made once and shared by the stars, so the pose callback finds the model through the animator
    // it receives.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->Name = "Star";
        c->AddTrigger("In");
        c->AddState("Idle", 1.0f, true);
        AnimatorController::State& in = c->AddState("In", 0.35f, false);
        // The scale grows from 0 to 1.15 at phase 0.7 and then falls back to 1: phase 0.35 gives
        // 0.575, 0.85 gives 1.075 and 1 gives 1.15 - 0.15 = 1.
        in.OnPose = [](Animator& animator, float phase) {
            Transform* model = animator.GetTransform().Find("Model");
            if (!model)
                return;
            // Overshoots a little before settling, like a toy popping out.
            const float s = phase < 0.7f ? phase / 0.7f * 1.15f : 1.15f - (phase - 0.7f) / 0.3f * 0.15f;
            model->SetLocalScale(Vector3(s));
        };
        c->AddTransition("", "In", {{"In", AnimatorController::ConditionMode::If}});
        // This transition has no condition and waits for "In" to play out. "Idle" has no pose
        // callback, so it does not touch the scale that "In" has set.
        c->AddTransition("In", "Idle").HasExitTime = true;
        c->DefaultState = "Idle";
        return c;
    }();
    return controller;
}

// The flight of a collected pickup to the HUD: eased along the line with a sideways arc.
void AddFlight(GameObject& root, GameObject& model, float duration) {
    auto* flight = root.AddComponent<UITranslation>();
    flight->Origin = &root.GetTransform();
    flight->SceneTargets = {&model};
    flight->HideOnCompletion = true;
    // The share of the way covered, from 0 at the start to 1 at the end of the duration.
    flight->Distance = {AnimationCurve::EaseInOut(0.0f, 0.0f, duration, 1.0f)};
    // The sideways offset starts and ends at 0, so the arc does not shift either end of the
    // flight. It peaks at 0.12 halfway, which for a duration of 0.7 is at 0.35.
    flight->Offset = {AnimationCurve{
        {0.0f, 0.0f, 0.0f, 0.6f}, {duration * 0.5f, 0.12f, 0.0f, 0.0f}, {duration, 0.0f, -0.6f, 0.0f}}};
}

// If the clip is not in the library, the pickup keeps the sound setting it had.
void SetSound(Pickup& pickup, const char* clip) {
    if (AudioClipPtr c = AudioClipLibrary::Get(clip))
        pickup.m_PickupSFX.m_AudioClips = {c};
}

// Pickups float along slot 1 of their path; slot 0 is left to whatever carries them.
void AddPath(GameObject& root) {
    // Two slots are needed for index 1 to exist.
    root.AddComponent<SinMovement>()->m_Movements.resize(2);
}

// Returns the collider so that a builder can switch it off at once, as the star and the key do.
SphereCollider& AddTrigger(GameObject& root, float radius) {
    auto* c = root.AddComponent<SphereCollider>();
    c->SetTrigger(true);
    c->SetRadius(radius);
    return *c;
}

// The amount of a coin as world-space text in front of it.
void AddAmountLabel(GameObject& model, float height, const std::string& text) {
    // Created with a RectTransform from the start, which is what makes the cast on the next line
    // valid.
    GameObject* label = GameObject::CreateWith<RectTransform>("Label", &model.GetTransform());
    auto& rect = static_cast<RectTransform&>(label->GetTransform());
    rect.SetSizeDelta({120.0f, 60.0f});
    rect.SetLocalPosition({0.0f, 0.0f, 0.08f});
    // At this scale the 120 by 60 rectangle measures 1.2 by 0.6 in the model's units.
    rect.SetLocalScale(Vector3(0.01f));
    label->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    GameObject* amount = GameObject::CreateWith<RectTransform>("Amount", &label->GetTransform());
    auto& amountRect = static_cast<RectTransform&>(amount->GetTransform());
    // Anchors at opposite corners with a zero size delta make the text fill the label's rectangle.
    amountRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    amountRect.SetSizeDelta({0.0f, 0.0f});
    auto* t = amount->AddComponent<Text>();
    t->SetText(text);
    // The factor of 100 cancels the label's scale of 0.01: a height of 0.14 becomes font size 14,
    // which is 0.14 again in the model's units.
    t->SetFontSize(height * 100.0f);
    t->SetColor(kLabel);
    // The number is decoration and must not catch pointer hits.
    t->SetRaycastTarget(false);
}

void BuildStar(GameObject& root) {
    root.SetLayer(Physics::IgnoreRaycastLayer);
    auto* star = root.AddComponent<PickupStar>();
    star->PulseSpeed = 2.5f;
    star->m_SizeRange = {0.9f, 1.1f};
    // Looked up at build time, so the burst has to be registered before the first star is made.
    star->m_VFX = Resources::FindTemplate("StarBurst");
    star->m_PickupSFX.ApplyPitchingShifting = true; // the pitch climbs with every star
    SetSound(*star, "Chime");
    AddTrigger(root, 0.3f).SetEnabled(false); // collectable once the level is active
    AddPath(root);

    // The name is part of the contract with StarController, which scales the child called "Model".
    GameObject* model = GameObject::Create("Model", &root.GetTransform());
    model->AddComponent<MeshRenderer>(Mesh::StarPrism(5, 0.32f, 0.14f, 0.12f),
                                      Shiny("StarGold", kGold, 0.35f));
    // Hangs from the root and not from the model, so the pop-up scaling does not shrink the
    // sparkle.
    GameObject* sparkle = GameObject::Create("Sparkle", &root.GetTransform());
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->SetColor({1.0f, 0.95f, 0.5f, 1.0f});
    ps->SetSize(0.06f);
    ps->SetSpeed(0.6f, 1.6f);
    ps->SetGravity(0.1f);
    ps->SetBurstCount(18);

    // Sits on the root so that the pose callback finds "Model" directly beneath it.
    root.AddComponent<Animator>()->SetController(StarController());
    AddFlight(root, *model, 0.7f);
}

// Builds both the single coin and the bag, which share their behaviour and differ in trigger size,
// looks and amount.
void BuildCoin(GameObject& root, bool bag) {
    root.SetLayer(Physics::IgnoreRaycastLayer);
    auto* coin = root.AddComponent<PickupCoin>();
    coin->PulseSpeed = 3.0f;
    coin->m_SizeRange = {0.92f, 1.08f};
    coin->m_VFX = Resources::FindTemplate("CoinBurst");
    SetSound(*coin, "Coin");
    // Slightly larger than what is seen, so a near touch still collects: the coin's face has a
    // radius of 0.1 and the sack one of 0.16.
    AddTrigger(root, bag ? 0.2f : 0.12f);
    AddPath(root);

    GameObject* model = GameObject::Create("Model", &root.GetTransform());
    if (bag) {
        AddPart(*model, "Sack", PartShape::Sphere, {0.32f, 0.3f, 0.26f}, {kSack, 0.1f}, {0, -0.02f, 0});
        AddPart(*model, "Neck", PartShape::Cylinder, {0.12f, 0.08f, 0.12f}, {kSack, 0.1f}, {0, 0.15f, 0});
        AddPart(*model, "Tie", PartShape::Torus, {0.065f, 0.018f, 0}, {kTie}, {0, 0.14f, 0});
        AddPart(*model, "Badge", PartShape::Cylinder, {0.16f, 0.02f, 0.16f}, {kGold, 0.8f},
                {0, -0.02f, 0.12f}, {90, 0, 0});
        AddAmountLabel(*model, 0.14f, "5");
        // The label above is plain text and is not derived from this amount, so the two have to be
        // changed together.
        coin->m_Amount = 5;
    } else {
        // Upright and facing the camera.
        AddPart(*model, "Face", PartShape::Cylinder, {0.2f, 0.035f, 0.2f}, {kGold, 0.8f}, {0, 0, 0},
                {90, 0, 0});
        // The ring reaches 0.09 + 0.015 = 0.105, just past the face's radius of 0.1, and so shows
        // as a raised edge.
        AddPart(*model, "Rim", PartShape::Torus, {0.09f, 0.015f, 0}, {kDeepGold, 0.8f}, {0, 0, 0},
                {90, 0, 0});
        AddAmountLabel(*model, 0.09f, "1");
    }
    AddFlight(root, *model, 0.6f);
}

void BuildKey(GameObject& root) {
    root.SetLayer(Physics::IgnoreRaycastLayer);
    auto* key = root.AddComponent<PickupKey>();
    key->PulseSpeed = 2.0f;
    key->m_SizeRange = {0.9f, 1.1f};
    key->m_VFX = Resources::FindTemplate("KeyBurst");
    SetSound(*key, "Clink");
    // Starts switched off, so the key cannot be touched until something enables the collider.
    AddTrigger(root, 0.22f).SetEnabled(false);
    AddPath(root);

    GameObject* model = GameObject::Create("Model", &root.GetTransform());
    // The tilt is on the model, which leaves the root's own rotation untouched.
    model->GetTransform().SetLocalEulerAngles({0, 0, -30});
    const PartLook gold{kGold, 0.85f};
    AddPart(*model, "Bow", PartShape::Torus, {0.08f, 0.025f, 0}, gold, {0, 0.12f, 0}, {90, 0, 0});
    // The shaft's top at 0.08 passes through the lower edge of the bow, which lies between 0.015
    // and 0.065, so the two join without a gap.
    AddPart(*model, "Shaft", PartShape::Box, {0.035f, 0.22f, 0.035f}, gold, {0, -0.03f, 0});
    // Both bits begin inside the shaft, whose side is at 0.0175: this one starts at 0.045 - 0.03 =
    // 0.015.
    AddPart(*model, "Bit1", PartShape::Box, {0.06f, 0.03f, 0.03f}, gold, {0.045f, -0.12f, 0});
    AddPart(*model, "Bit2", PartShape::Box, {0.045f, 0.03f, 0.03f}, gold, {0.037f, -0.07f, 0});
    AddFlight(root, *model, 0.7f);
}
} // namespace

// Registers a one-shot burst under the given name. The colour and count are copied into the
// builder, which runs long after this call has returned.
void RegisterBurstEffect(const char* name, float r, float g, float b, int count) {
    Resources::RegisterTemplate(name, [r, g, b, count](GameObject& root) {
        auto* ps = root.AddComponent<ParticleSystem>();
        ParticleSystem::Settings& s = ps->Config();
        s.StartColor = {r, g, b, 1.0f};
        // The same colour with zero alpha, so the particles fade out without changing hue.
        s.EndColor = {r, g, b, 0.0f};
        s.StartSize = 0.07f;
        s.StartSpeedMin = 1.0f;
        s.StartSpeedMax = 2.5f;
        s.GravityModifier = 0.3f;
        s.BurstCount = count;
        s.PlayOnEnable = true;
        // Each burst is an object of its own, and this timer removes it so that spent effects do
        // not pile up in the scene.
        root.AddComponent<PhysicsActivator>()->m_SelfDestroyTimer = 1.2f;
    });
}

void RegisterPickupContent() {
    static bool registered = false;
    if (registered)
        return;
    // Set before the work starts, so later calls return at once and no template is registered
    // twice.
    registered = true;
    // Effects first: the pickups look them up while they are built.
    RegisterBurstEffect("StarBurst", 1.0f, 0.9f, 0.35f, 30);
    RegisterBurstEffect("CoinBurst", 1.0f, 0.8f, 0.2f, 14);
    RegisterBurstEffect("KeyBurst", 0.95f, 0.85f, 0.5f, 24);
    Resources::RegisterTemplate("Target", BuildStar);
    // The lambdas fix the bag flag, because a template builder receives only the root.
    Resources::RegisterTemplate("Coin", [](GameObject& root) { BuildCoin(root, false); });
    Resources::RegisterTemplate("CoinBag", [](GameObject& root) { BuildCoin(root, true); });
    Resources::RegisterTemplate("Key", BuildKey);
}

} // namespace pz::content
