#include "content/gameplay/GameplayTemplates.h"

#include "content/customization/CustomizationContent.h"
#include "content/gameplay/CatModel.h"
#include "content/pickups/PickupContent.h"
#include "content/props/ModelParts.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/CatAgent.h"
#include "game/gameplay/PawBody.h"
#include "game/gameplay/PhysicsCollider.h"
#include "game/gameplay/TargetBody.h"
#include "game/meta/CatCustomization.h"

namespace pz::content {

namespace {
void SetSound(AudioInstance& sound, const char* clip, float minPitch = 1.0f, float maxPitch = 1.0f) {
    if (AudioClipPtr c = AudioClipLibrary::Get(clip))
        sound.m_AudioClips = {c};
    sound.ApplyPitchingShifting = minPitch != maxPitch;
    sound.MinPitch = minPitch;
    sound.MaxPitch = maxPitch;
}

// The probe the cat moves: a box that sweeps against the props and shoves them. It is not part
// of the model, so it stays on the rest point while the model walks in.
TargetBody& BuildProbe(GameObject& root) {
    GameObject* probe = GameObject::Create("TargetBody", &root.GetTransform());
    probe->GetTransform().SetLocalPosition(kPawRest);
    // Low and wide, so flat props and props a little off the paw's line are still met.
    auto* box = probe->AddComponent<BoxCollider>();
    box->SetSize(kPawProbeSize);
    probe->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* collider = probe->AddComponent<PhysicsCollider>();
    collider->m_Collider = box;
    collider->m_HitParticle = Resources::FindTemplate(kPawHitEffect);
    collider->m_DragParticle = Resources::FindTemplate(kPawDragEffect);
    collider->m_HitParticleRoot = &probe->GetTransform();
    SetSound(collider->m_HitSFX, "Pop", 0.9f, 1.2f);
    return *probe->AddComponent<TargetBody>();
}

void BuildCat(GameObject& root) {
    const CatParts parts = BuildCatModel(root);

    // Props bounce off the cat rather than pass through it.
    GameObject* bodyCollider = GameObject::Create("BodyCollider", &parts.model->GetTransform());
    bodyCollider->GetTransform().SetLocalPosition({0.02f, 0.32f, 0});
    bodyCollider->AddComponent<BoxCollider>()->SetSize({0.42f, 0.64f, 0.36f});

    auto* paw = parts.paw->AddComponent<PawBody>();
    paw->m_Shoulder = parts.shoulder;
    paw->m_UpperArm = parts.upperArm;
    paw->m_Forearm = parts.forearm;
    paw->m_UpperArmLength = kUpperArmLength;
    paw->m_ForearmLength = kForearmLength;
    TargetBody& target = BuildProbe(root);

    root.AddComponent<Animator>()->SetController(CatController());
    auto* customization = root.AddComponent<CatCustomization>();
    ConfigureCatCustomization(*customization, *parts.hatNode);
    for (MeshRenderer* fur : parts.fur)
        customization->SkinMeshes.emplace_back(fur);

    auto* cat = root.AddComponent<CatAgent>();
    cat->PawBody = paw;
    cat->TargetBody = &target;
    cat->PawReach = kPawReach;
    cat->PushMultiplier = 100.0f;
    cat->FailTriggers = CatFailTriggers();
    SetSound(cat->m_WinSFX, "Boing");
    SetSound(cat->m_LoseSFX, "Thud", 0.8f, 0.8f);
    AddContactShadow(root);
}
// The table-cloth cat: the same cat on a stool beside the moved table. On its levels the paw acts
// only through the cloth, so every collider is built off (the cat never turns them on there).
void BuildClothCat(GameObject& root) {
    BuildCat(root);
    const PartLook seat{{0.36f, 0.24f, 0.16f}, 0.3f};
    const PartLook cushion{{0.8f, 0.3f, 0.32f}, 0.1f};
    GameObject* stool = GameObject::Create("Stool", &root.GetTransform());
    AddPart(*stool, "Seat", PartShape::Cylinder, {0.62f, 0.06f, 0.62f}, seat, {0.02f, -0.05f, 0});
    AddPart(*stool, "Cushion", PartShape::Cylinder, {0.56f, 0.03f, 0.56f}, cushion, {0.02f, -0.01f, 0});
    constexpr float kLegHeight = 0.82f;
    for (float x : {-0.2f, 0.24f})
        for (float z : {-0.2f, 0.2f})
            AddPart(*stool, "Leg", PartShape::Cylinder, {0.05f, kLegHeight, 0.05f}, seat,
                    {x, -0.08f - kLegHeight * 0.5f, z});
    for (Collider* collider : root.GetComponentsInChildren<Collider>(true))
        collider->SetEnabled(false);
}
} // namespace

void RegisterCatTemplates() {
    RegisterBurstEffect(kPawHitEffect, 1.0f, 0.95f, 0.85f, 10);
    RegisterBurstEffect(kPawDragEffect, 0.85f, 0.8f, 0.7f, 4);
    Resources::RegisterTemplate(kCatTemplate, BuildCat);
    Resources::RegisterTemplate(kTableClothCatTemplate, BuildClothCat);
}

} // namespace pz::content
