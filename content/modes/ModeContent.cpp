#include "content/modes/ModeContent.h"

#include <cmath>
#include <numbers>

#include "content/props/ModelParts.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/Barrier.h"
#include "game/gameplay/CasketballHoop.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/SinMovement.h"

// Hoops and barriers stand in the flight area right of the table (x > 1.2), in the plane z = 0
// that the camera faces. Their movement writes the root's world position, so the whole object
// hangs from its root.
namespace pz::content {

namespace {
constexpr Color kRim{0.95f, 0.42f, 0.1f}, kBoard{0.97f, 0.97f, 0.95f}, kBoardMark{0.9f, 0.3f, 0.12f};
constexpr Color kNet{1.0f, 1.0f, 1.0f, 0.9f}, kBracket{0.35f, 0.35f, 0.4f};
constexpr Color kBarrier{0.22f, 0.22f, 0.26f}, kBarrierStripe{0.98f, 0.78f, 0.15f};

// A path with `slots` empty slots; the level record fills them.
SinMovement& AddMovement(GameObject& root, int slots) {
    auto* movement = root.AddComponent<SinMovement>();
    movement->m_Movements.resize(static_cast<size_t>(slots));
    return *movement;
}

// The fixture's body and colliders stand on the fixtures' layer, which no trigger hears: only
// the hoop's scoring volume, on the trigger layer, pairs with the props that pass it.
Rigidbody& AddKinematicBody(GameObject& root) {
    PropLayers::SeparateFixtures();
    root.SetLayer(PropLayers::Fixtures());
    auto* body = root.AddComponent<Rigidbody>();
    body->SetKinematic(true);
    return *body;
}

// A short confetti burst that plays each time its object is switched on.
GameObject& AddEffect(GameObject& parent, const char* name, Color color, int count, float speed) {
    GameObject* go = GameObject::Create(name, &parent.GetTransform());
    auto* ps = go->AddComponent<ParticleSystem>();
    ParticleSystem::Settings& s = ps->Config();
    s.StartColor = color;
    s.EndColor = {color.r, color.g, color.b, 0.0f};
    s.StartSize = 0.06f;
    s.StartSpeedMin = speed * 0.4f;
    s.StartSpeedMax = speed;
    s.LifetimeMin = 0.5f;
    s.LifetimeMax = 0.9f;
    s.GravityModifier = 0.35f;
    s.BurstCount = count;
    s.ShapeRadius = 0.15f;
    s.PlayOnEnable = true;
    go->SetActive(false);
    return *go;
}

// The net: cords from the rim down to a narrower ring, drawn only (props fall through it).
void AddNet(GameObject& ring, float r) {
    constexpr int kCords = 12;
    constexpr float kDepth = 0.26f, kNarrowing = 0.55f;
    const PartLook cord{kNet, 0.1f};
    AddPart(ring, "NetRing", PartShape::Torus, {r * kNarrowing, 0.008f, 0}, cord, {0, -kDepth, 0});
    const float inward = r * (1.0f - kNarrowing);
    const float length = std::sqrt(inward * inward + kDepth * kDepth);
    const float tilt = std::atan2(inward, kDepth) * Math::Rad2Deg;
    for (int i = 0; i < kCords; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCords;
        const float mid = r - inward * 0.5f;
        AddPart(ring, "Cord", PartShape::Cylinder, {0.012f, length, 0.012f}, cord,
                {std::cos(a) * mid, -kDepth * 0.5f, std::sin(a) * mid}, {0, -a * Math::Rad2Deg, tilt});
    }
}

void BuildHoop(GameObject& root) {
    AddKinematicBody(root);
    AddMovement(root, 1);
    auto* hoop = root.AddComponent<CasketballHoop>();
    if (AudioClipPtr clip = AudioClipLibrary::Get("Boing"))
        hoop->m_SFX.m_AudioClips = {clip};

    // The ring's opening faces up, towards the table the props come from and a little towards
    // the camera, so it reads as a ring on screen and a falling prop meets it head on.
    GameObject* ring = GameObject::Create("Ring", &root.GetTransform());
    ring->SetLayer(root.Layer());
    ring->GetTransform().SetLocalEulerAngles(
        {-HoopShape::kTiltTowardsCamera, 0, HoopShape::kTiltTowardsTable});
    const float r = HoopShape::kRingRadius, tube = HoopShape::kTubeRadius;
    AddPart(*ring, "Rim", PartShape::Torus, {r + tube, tube, 0}, {kRim, 0.6f}, {0, 0, 0});
    AddNet(*ring, r);
    // A rim the props can bounce off: short bars around the ring.
    constexpr int kBars = 12;
    const float bar = 2.0f * std::numbers::pi_v<float> * (r + tube) / kBars;
    for (int i = 0; i < kBars; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kBars;
        GameObject* piece = GameObject::Create("RimBar", &ring->GetTransform());
        piece->SetLayer(root.Layer());
        piece->GetTransform().SetLocalPosition({std::cos(a) * (r + tube), 0, std::sin(a) * (r + tube)});
        piece->GetTransform().SetLocalEulerAngles({0, -a * Math::Rad2Deg - 90.0f, 0});
        piece->AddComponent<BoxCollider>()->SetSize({bar, 2.0f * tube, 2.0f * tube});
    }
    // The scoring volume fills the opening and is thick enough that a fast prop cannot pass it
    // between two physics steps.
    GameObject* volume = GameObject::Create("Trigger", &ring->GetTransform());
    volume->SetLayer(Physics::IgnoreRaycastLayer);
    auto* trigger = volume->AddComponent<CylinderCollider>();
    trigger->SetRadius(r - tube);
    trigger->SetHeight(0.16f);
    trigger->SetTrigger(true);

    // The backboard behind the ring, on the far side from the table, with its bracket.
    GameObject* board = GameObject::Create("Backboard", &root.GetTransform());
    board->SetLayer(root.Layer());
    board->GetTransform().SetLocalPosition({r + 0.14f, 0.2f, 0});
    AddPart(*board, "Board", PartShape::Box, {0.05f, 0.62f, 0.8f}, {kBoard, 0.4f}, {0, 0, 0});
    AddPart(*board, "Mark", PartShape::Box, {0.01f, 0.24f, 0.3f}, {kBoardMark, 0.4f}, {-0.03f, -0.08f, 0});
    board->AddComponent<BoxCollider>()->SetSize({0.05f, 0.62f, 0.8f});
    AddPart(root, "Bracket", PartShape::Box, {0.12f, 0.04f, 0.06f}, {kBracket, 0.5f}, {r + 0.07f, 0.0f, 0});

    hoop->m_VFXs = {&AddEffect(root, "Swish0", {1.0f, 0.85f, 0.3f, 1.0f}, 24, 1.6f),
                    &AddEffect(root, "Swish1", {1.0f, 0.55f, 0.2f, 1.0f}, 24, 1.6f),
                    &AddEffect(root, "Swish2", {1.0f, 1.0f, 0.6f, 1.0f}, 24, 1.6f)};
    hoop->m_DestroyVFX = &AddEffect(root, "Burst", kRim, 60, 3.0f);
}

// A unit box: the record's dimensions become its scale.
void BuildBarrier(GameObject& root) {
    AddKinematicBody(root);
    AddMovement(root, 1);
    root.AddComponent<Barrier>();
    AddPart(root, "Block", PartShape::Box, {1, 1, 1}, {kBarrier, 0.35f, 1, kBarrierStripe, 2.5f}, {0, 0, 0});
    root.AddComponent<BoxCollider>()->SetSize({1, 1, 1});
}
} // namespace

void RegisterModeContent() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Resources::RegisterTemplate("CasketballHoop", BuildHoop);
    Resources::RegisterTemplate("Barrier", BuildBarrier);
}

} // namespace pz::content
