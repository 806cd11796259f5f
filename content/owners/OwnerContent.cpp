/*
 * Builds the owners and the two bosses from primitive parts and registers a template for each,
 * together with the hurt burst the bosses refer to. One table of rows gives the owners' names and
 * colours; the spawner's picker looks the same names up, so registration has to run before a
 * spawner is created. The owners share one animator controller, whose states pose the body through
 * joints found by name under "Model". The start, heading and distance constants place the spawner,
 * set the agent's walk and give the content check its path, which keeps the three in step.
 */
#include "content/owners/OwnerContent.h"

#include <cmath>
#include <memory>

#include "content/pickups/PickupContent.h"
#include "content/props/ModelParts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/BossAgent.h"
#include "game/gameplay/OwnerAgent.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/RandomTemplatePicker.h"

// Owners are toy people about 1.7 m tall with their origin between the feet, facing +z (the way
// they walk). Bosses follow the designers' guide: the vacuum's origin is at its base, the
// pigeon's at its centre; both wear the "Boss" tag that props strike.
namespace pz::content {

namespace {
constexpr float kPi = 3.14159265f;
constexpr Color kSkin{0.96f, 0.78f, 0.62f}, kEye{0.08f, 0.08f, 0.1f}, kShoe{0.2f, 0.18f, 0.18f};
constexpr Color kWhite{0.97f, 0.97f, 0.97f}, kBlack{0.1f, 0.1f, 0.12f}, kRed{0.9f, 0.2f, 0.2f};
constexpr Color kOrange{0.95f, 0.55f, 0.15f};

// The name is a bare pointer that copies of the row share; it stays valid because the rows use
// string literals.
struct OwnerLook {
    const char* name;
    Color shirt, trousers, hair;
};

// Joints are looked up by name on each call, so the names used in Pose must match those created in
// BuildOwner. A missing one gives null, which SetAngles skips.
Transform* Joint(Animator& animator, const char* name) {
    Transform* model = animator.GetTransform().Find("Model");
    return model ? model->Find(name) : nullptr;
}

void SetAngles(Transform* t, const Vector3& euler) {
    if (t)
        t->SetLocalEulerAngles(euler);
}

// One pose of the whole body: leg swing and arm angles in degrees, and a vertical bob.
void Pose(Animator& a, float legSwing, const Vector3& armL, const Vector3& armR, float bob,
          float headYaw = 0.0f) {
    // Every state poses through here and sets all five joints and the height, so nothing is left
    // over from the pose before. The bob moves "Model" rather than the root, which leaves the
    // walker's own position alone.
    SetAngles(Joint(a, "LegL"), {legSwing, 0, 0});
    SetAngles(Joint(a, "LegR"), {-legSwing, 0, 0});
    SetAngles(Joint(a, "ArmL"), armL);
    SetAngles(Joint(a, "ArmR"), armR);
    SetAngles(Joint(a, "Head"), {0, headYaw, 0});
    if (Transform* model = a.GetTransform().Find("Model"))
        model->SetLocalPosition({0, bob, 0});
}

// One full sine cycle per unit of phase: 0.25 gives 1, 0.75 gives -1, and 0 and 1 both give 0, so
// a loop over that range joins up with its own start.
float Wave(float phase) {
    return std::sin(phase * 2.0f * kPi);
}

// Built on the first call and then shared by all owners, so the pose functions capture nothing and
// take the animator to move as an argument.
std::shared_ptr<const AnimatorController> OwnerController() {
    static const auto controller = [] {
        using Mode = AnimatorController::ConditionMode;
        auto c = std::make_shared<AnimatorController>();
        c->Name = "Owner";
        c->AddInt("RunAnimation");
        c->AddBool("Failure");
        c->AddTrigger("Facepalm");
        c->AddTrigger("Shocked");
        c->AddState("Idle", 2.0f, true).OnPose = [](Animator& a, float p) {
            Pose(a, 0, {0, 0, 4}, {0, 0, -4}, 0.01f * Wave(p));
        };
        // A brisk walk and a hurried jog: which one is played is drawn at the start.
        c->AddState("Run1", 0.7f, true).OnPose = [](Animator& a, float p) {
            // At s = 1 the left leg is at 28 degrees and the left arm at -25, so each arm swings
            // against the leg on its side. The absolute value makes the body rise twice per cycle,
            // once for each step.
            const float s = Wave(p);
            Pose(a, 28 * s, {-25 * s, 0, 4}, {25 * s, 0, -4}, 0.03f * std::fabs(s));
        };
        c->AddState("Run2", 0.5f, true).OnPose = [](Animator& a, float p) {
            // The -40 shifts the arm swing off centre: both arms move between -85 and 5 degrees,
            // in opposite phase.
            const float s = Wave(p);
            Pose(a, 38 * s, {-45 * s - 40, 0, 8}, {45 * s - 40, 0, -8}, 0.06f * std::fabs(s));
        };
        c->AddState("Facepalm", 1.2f, false).OnPose = [](Animator& a, float p) {
            // The arm is fully up at a third of the phase and stays there. The head shake is
            // scaled by the same ramp, so it grows from straight ahead: at p = 0.125 the yaw is 25
            // * 0.375, about 9 degrees.
            const float up = std::fmin(p * 3.0f, 1.0f);
            Pose(a, 0, {0, 0, 4}, {-150 * up, 0, 20 * up}, 0, 25 * up * Wave(p * 2));
        };
        c->AddState("Shocked", 1.0f, false).OnPose = [](Animator& a, float p) {
            // The arms are fully up at p = 0.25, just as the hop peaks at 0.12. The hop's own
            // phase is capped at 1, so the body is down again at p = 0.5 and stays down while the
            // arms remain up.
            const float up = std::fmin(p * 4.0f, 1.0f);
            Pose(a, 0, {0, 0, 150 * up}, {0, 0, -150 * up}, 0.12f * std::sin(std::fmin(p * 2, 1.0f) * kPi));
        };
        // Caught the cat: fists up, shaking.
        c->AddState("Angry", 0.4f, true).OnPose = [](Animator& a, float p) {
            const float s = Wave(p);
            Pose(a, 0, {-120 + 15 * s, 0, 10}, {-120 - 15 * s, 0, -10}, 0.02f * std::fabs(s));
        };
        c->AddTransition("", "Angry", {{"Failure", Mode::If}});
        c->AddTransition("", "Facepalm", {{"Facepalm", Mode::If}});
        c->AddTransition("", "Shocked", {{"Shocked", Mode::If}});
        // RunAnimation picks the gait: 1 leads to Run1 and 2 to Run2, while other values match
        // neither transition.
        c->AddTransition("Idle", "Run1", {{"RunAnimation", Mode::Equals, 1}});
        c->AddTransition("Idle", "Run2", {{"RunAnimation", Mode::Equals, 2}});
        c->DefaultState = "Idle";
        return c;
    }();
    return controller;
}

// Each joint is an empty object placed where the limb turns, with the visible parts hanging below
// it, so rotating the joint swings the whole limb about the hip or shoulder.
void BuildOwner(GameObject& root, const OwnerLook& look) {
    auto* owner = root.AddComponent<OwnerAgent>();
    owner->WalkDistance = kOwnerWalkDistance;
    owner->m_RunBlendInSpeed = 1.0f; // the walk plays at its own pace
    // These must be spelled like the triggers that OwnerController adds.
    owner->Triggers = {"Facepalm", "Shocked"};
    root.AddComponent<Animator>()->SetController(OwnerController());

    GameObject* model = GameObject::Create("Model", &root.GetTransform());
    const PartLook skin{kSkin, 0.2f}, shirt{look.shirt, 0.2f}, trousers{look.trousers, 0.2f};
    // The hip is at 0.82, the shoe's centre 0.78 below it and the shoe's half height 0.04, which
    // puts the sole at the root's y = 0. Changing one of these alone makes the owner float or
    // sink.
    for (const auto& [name, x] : {std::pair{"LegL", -0.1f}, std::pair{"LegR", 0.1f}}) {
        GameObject* leg = GameObject::Create(name, &model->GetTransform());
        leg->GetTransform().SetLocalPosition({x, 0.82f, 0});
        AddPart(*leg, "Thigh", PartShape::Cylinder, {0.15f, 0.8f, 0.15f}, trousers, {0, -0.4f, 0});
        AddPart(*leg, "Shoe", PartShape::Box, {0.14f, 0.08f, 0.24f}, {kShoe}, {0, -0.78f, 0.04f});
    }
    AddPart(*model, "Torso", PartShape::Box, {0.44f, 0.56f, 0.26f}, shirt, {0, 1.1f, 0});
    for (const auto& [name, x] : {std::pair{"ArmL", -0.29f}, std::pair{"ArmR", 0.29f}}) {
        GameObject* arm = GameObject::Create(name, &model->GetTransform());
        arm->GetTransform().SetLocalPosition({x, 1.34f, 0});
        AddPart(*arm, "Sleeve", PartShape::Cylinder, {0.12f, 0.5f, 0.12f}, shirt, {0, -0.25f, 0});
        AddPart(*arm, "Hand", PartShape::Sphere, {0.12f, 0.12f, 0.12f}, skin, {0, -0.54f, 0});
    }
    GameObject* head = GameObject::Create("Head", &model->GetTransform());
    head->GetTransform().SetLocalPosition({0, 1.56f, 0});
    AddPart(*head, "Face", PartShape::Sphere, {0.32f, 0.34f, 0.32f}, skin, {0, 0, 0});
    AddPart(*head, "Hair", PartShape::Sphere, {0.34f, 0.2f, 0.34f}, {look.hair, 0.1f}, {0, 0.1f, -0.02f});
    AddPart(*head, "EyeL", PartShape::Sphere, {0.04f, 0.05f, 0.03f}, {kEye}, {-0.065f, 0.02f, 0.15f});
    AddPart(*head, "EyeR", PartShape::Sphere, {0.04f, 0.05f, 0.03f}, {kEye}, {0.065f, 0.02f, 0.15f});
    AddPart(*head, "Nose", PartShape::Sphere, {0.05f, 0.05f, 0.05f}, skin, {0, -0.03f, 0.16f});
}

void BuildRoboVacuum(GameObject& root) {
    root.SetTag(PropLayers::kBoss);
    root.AddComponent<BossAgent>()->HurtVFX = Resources::FindTemplate("BossHurt");
    // The centre is half the height, so the collider spans y = 0 to 0.16. The antenna and light
    // above it are drawn only.
    auto* body = root.AddComponent<CylinderCollider>();
    body->SetRadius(0.36f);
    body->SetHeight(0.16f);
    body->SetCenter({0, 0.08f, 0});

    const PartLook shell{{0.82f, 0.84f, 0.88f}, 0.7f}, dark{kBlack, 0.4f};
    AddPart(root, "Shell", PartShape::Cylinder, {0.72f, 0.14f, 0.72f}, shell, {0, 0.07f, 0});
    AddPart(root, "Bumper", PartShape::Torus, {0.36f, 0.03f, 0}, dark, {0, 0.05f, 0});
    AddPart(root, "Dome", PartShape::Sphere, {0.34f, 0.1f, 0.34f}, {{0.25f, 0.5f, 0.95f}, 0.9f},
            {0, 0.14f, 0});
    for (float x : {-0.09f, 0.09f}) {
        AddPart(root, "Eye", PartShape::Sphere, {0.08f, 0.08f, 0.05f}, {kWhite}, {x, 0.13f, 0.3f});
        AddPart(root, "Pupil", PartShape::Sphere, {0.035f, 0.035f, 0.02f}, {kBlack}, {x, 0.13f, 0.33f});
    }
    AddPart(root, "Antenna", PartShape::Cylinder, {0.015f, 0.16f, 0.015f}, dark, {0, 0.26f, -0.05f});
    AddPart(root, "Light", PartShape::Sphere, {0.05f, 0.05f, 0.05f}, {kRed, 0.9f}, {0, 0.35f, -0.05f});
}

void BuildPigeon(GameObject& root) {
    root.SetTag(PropLayers::kBoss);
    root.AddComponent<BossAgent>()->HurtVFX = Resources::FindTemplate("BossHurt");
    root.AddComponent<SphereCollider>()->SetRadius(0.3f);

    // Faces -x, towards the table the props come from.
    const PartLook grey{{0.55f, 0.58f, 0.65f}, 0.3f}, darkGrey{{0.38f, 0.4f, 0.47f}, 0.3f};
    AddPart(root, "Body", PartShape::Sphere, {0.5f, 0.4f, 0.38f}, grey, {0.02f, 0, 0});
    AddPart(root, "Neck", PartShape::Sphere, {0.22f, 0.24f, 0.22f}, {{0.35f, 0.6f, 0.5f}, 0.8f},
            {-0.18f, 0.14f, 0});
    AddPart(root, "Head", PartShape::Sphere, {0.22f, 0.22f, 0.22f}, darkGrey, {-0.24f, 0.26f, 0});
    // A quarter turn about z lays the cone's upright axis along -x, the way the bird faces.
    AddPart(root, "Beak", PartShape::Cone, {0.06f, 0.12f, 0.06f}, {kOrange}, {-0.38f, 0.24f, 0}, {0, 0, 90});
    // One z places both sides: eyes at 0.09, wings at 0.234 and legs at 0.054 from the middle. Its
    // sign also mirrors the tilt of the wings.
    for (float z : {-0.09f, 0.09f}) {
        AddPart(root, "Eye", PartShape::Sphere, {0.05f, 0.05f, 0.03f}, {kOrange}, {-0.3f, 0.3f, z});
        AddPart(root, "Wing", PartShape::Box, {0.34f, 0.06f, 0.22f}, darkGrey, {0.06f, 0.05f, z * 2.6f},
                {z > 0 ? 20.0f : -20.0f, 0, -10});
        AddPart(root, "Leg", PartShape::Cylinder, {0.025f, 0.16f, 0.025f}, {kOrange},
                {0.0f, -0.24f, z * 0.6f});
    }
    AddPart(root, "Tail", PartShape::Box, {0.2f, 0.04f, 0.18f}, darkGrey, {0.3f, 0.04f, 0}, {0, 0, 20});
}

// A new row here also yields its template, its entry in OwnerTemplateNames and its place in the
// spawner's picker.
const OwnerLook kOwners[] = {
    {"OwnerAlex", {0.86f, 0.25f, 0.22f}, {0.22f, 0.28f, 0.45f}, {0.4f, 0.25f, 0.12f}},
    {"OwnerSam", {0.22f, 0.5f, 0.88f}, {0.3f, 0.3f, 0.32f}, {0.1f, 0.08f, 0.07f}},
    {"OwnerRobin", {0.3f, 0.7f, 0.38f}, {0.45f, 0.33f, 0.2f}, {0.85f, 0.45f, 0.15f}},
};
} // namespace

// Built once from the table, so the returned reference stays valid and the names cannot drift from
// the templates.
const std::vector<std::string>& OwnerTemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const OwnerLook& look : kOwners)
            n.emplace_back(look.name);
        return n;
    }();
    return names;
}

void RegisterOwnerContent() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Comes before the bosses, whose builders look this effect up by name.
    RegisterBurstEffect("BossHurt", 1.0f, 0.45f, 0.3f, 24);
    for (const OwnerLook& look : kOwners)
        Resources::RegisterTemplate(look.name, [look](GameObject& root) {
            BuildOwner(root, look);
            // The shadow is sized from the drawn parts, so it has to follow the builder.
            AddContactShadow(root);
        });
    Resources::RegisterTemplate("RoboVacuum", [](GameObject& root) {
        BuildRoboVacuum(root);
        AddContactShadow(root);
    });
    Resources::RegisterTemplate("Pigeon", BuildPigeon);
}

OwnerWalkPath OwnerWalk() {
    OwnerWalkPath walk;
    walk.Start = kOwnerStart;
    // Turning (0, 0, 4.5) by -90 degrees about y gives (-4.5, 0, 0), so the walk ends at (-0.9,
    // -0.9, 2.4).
    walk.End = kOwnerStart + Math::Euler({0, kOwnerYaw, 0}) * Vector3(0, 0, kOwnerWalkDistance);
    // Both sizes follow BuildOwner: a sleeve reaches 0.29 + 0.06 = 0.35 to the side, and the hair
    // ends at 1.56 + 0.1 + 0.1 = 1.76. Change them together.
    walk.HalfWidth = 0.35f; // shoulders and swinging arms
    walk.Height = 1.8f;     // to the top of the hair
    return walk;
}

// Names without a registered template are logged and skipped, so before RegisterOwnerContent the
// picker's list stays empty. The start is local to the parent, while OwnerWalk uses the same
// numbers with no parent; a parent with its own offset or turn would separate the two paths.
GameObject* CreateOwnerSpawner(Transform* parent) {
    GameObject* go = GameObject::Create("OwnerSpawner", parent);
    // From the far end of the room, behind the table as the camera sees it, walking back along -x.
    go->GetTransform().SetLocalPosition(kOwnerStart);
    go->GetTransform().SetLocalEulerAngles({0, kOwnerYaw, 0});
    auto* picker = go->AddComponent<RandomTemplatePicker>();
    picker->Type = RandomTemplatePicker::SpawnType::Person;
    picker->SpawnerTransform = &go->GetTransform();
    for (const std::string& name : OwnerTemplateNames()) {
        if (const Template* t = Resources::FindTemplate(name))
            picker->Objects.push_back(t);
        else
            Log::Warning("Owner content: no template '" + name + "' is registered");
    }
    return go;
}

} // namespace pz::content
