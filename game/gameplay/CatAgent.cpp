/*
 * Turns a requested direction into paw movement and keeps the cat's pose, colliders and win or
 * lose reactions in step with it. MovePaw places the target body relative to m_CenterPosition and
 * writes the offset it reached into the animator. Two flags gate this: m_Disabled makes MovePaw
 * return at once, and m_WalkingIn keeps the colliders from being enabled until the entrance
 * animation reports its event. OnEnable and OnDisable maintain the current cat in s_Instance,
 * which is the one SwapSkin acts on.
 */
#include "game/gameplay/CatAgent.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/PawBody.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/TableClothController.h"
#include "game/gameplay/TargetBody.h"
#include "game/meta/CatCustomization.h"
#include "game/player/PlayerData.h"

namespace pz {

Event<float> CatAgent::OnTableClothPull;

namespace {
constexpr const char* kHorizontal = "Horizontal";
constexpr const char* kVertical = "Vertical";
constexpr const char* kResetFail = "ResetFail";
constexpr const char* kWalkInEvent = "CatWalkIn";
// The dance of a cat that has no customization to choose one.
constexpr const char* kDefaultDance = "Win_A";
} // namespace

int CatAgent::TableClothTarget() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    return level ? level->TableClothTarget : 0;
}

void CatAgent::OnCreate() {
    if (pz::PawBody* paw = PawBody.Get()) {
        // The paw's position at creation becomes the origin for every later move and for the
        // return to rest.
        m_CenterPosition = paw->GetTransform().Position();
    } else {
        Log::Error("CatAgent on '" + GetGameObject().Name() + "' has no PawBody; the paw rests at the cat");
        m_CenterPosition = GetTransform().Position();
    }
    if (!TargetBody)
        Log::Error("CatAgent on '" + GetGameObject().Name() + "' has no TargetBody; the paw cannot move");
    PlaceTarget(m_CenterPosition);
    m_Animator = GetComponent<Animator>();
}

void CatAgent::OnEnable() {
    s_Instance = this;
}

void CatAgent::OnDisable() {
    // Only the holder clears the slot, so hiding one cat after showing the other keeps it.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void CatAgent::OnDestroy() {
    m_Subscriptions.Clear();
    if (s_Instance == this)
        s_Instance = nullptr;
}

void CatAgent::OnFirstStart() {
    m_Customization = GetComponent<CatCustomization>();
    // The customization is fetched first because the equipped items are put on through it.
    if (CatCustomization* customization = m_Customization.Get())
        customization->WearEquipped(false);
    Activate();
    m_Subscriptions += PickupStar::OnLastStarPickedUp.Subscribe([this] { OnLastStarPickedUp(); });
    m_Subscriptions +=
        Animator::OnEvent.Subscribe([this](const std::string& key, Animator*) { OnAnimationCallback(key); });
    // Frozen in the entrance pose until the loading screen has gone.
    m_WalkingIn = true;
    if (Animator* animator = m_Animator.Get())
        animator->SetSpeed(0.0f);
    // Takes back what Activate may have enabled a few lines up. From here EnableColliders(true) is
    // ignored until the walk-in event clears m_WalkingIn.
    EnableColliders(false);
}

void CatAgent::Update() {
    // Runs each frame until the walk-in event arrives; setting the same speed again changes
    // nothing.
    if (m_WalkingIn && Gameflow::LoadingDone())
        if (Animator* animator = m_Animator.Get())
            animator->SetSpeed(1.0f);
}

void CatAgent::OnAnimationCallback(const std::string& id) {
    if (id != kWalkInEvent)
        return;
    // Must be cleared before the next call, which refuses to enable anything while the flag is
    // set.
    m_WalkingIn = false;
    EnableColliders(true);
}

void CatAgent::OnLastStarPickedUp() {
    EnableColliders(false);
    ReturnToDefault();
    m_Disabled = true;
}

void CatAgent::PlaceTarget(const Vector3& position) {
    if (pz::TargetBody* target = TargetBody.Get())
        target->Place(position);
}

void CatAgent::SetFloat(const char* name, float value) {
    if (Animator* animator = m_Animator.Get())
        animator->SetFloat(name, value);
}

void CatAgent::MovePaw(const Vector3& moveDir) {
    if (m_Disabled)
        return;
    pz::TargetBody* target = TargetBody.Get();
    if (!target)
        return;
    // With the centre at x 0, PawReach 2 and a direction of 0.5, the wanted x is 1. If the paw
    // only gets to 0.6, the pose value h below is 0.3. A PawReach of zero gives a pose of zero
    // instead of a division by zero.
    const Vector3 wanted = m_CenterPosition + moveDir * PawReach;
    // On table-cloth levels the paw acts only through the cloth: it goes where the finger asks
    // without sweeping into the props riding the cloth, which it would otherwise throw.
    const bool cloth = TableClothTarget() >= 1;
    const Vector3 reached = cloth ? wanted : target->Reach(wanted, PushMultiplier);
    if (cloth)
        target->Place(wanted);

    // The pose follows where the paw got, not where the finger asked it to go.
    const float h = PawReach != 0.0f ? (reached.x - m_CenterPosition.x) / PawReach : 0.0f;
    const float v = PawReach != 0.0f ? (reached.y - m_CenterPosition.y) / PawReach : 0.0f;
    Animator* animator = m_Animator.Get();
    // Read before SetFloat overwrites it, so it still holds the vertical pose of the previous
    // move.
    const float v0 = animator ? animator->GetFloat(kVertical) : 0.0f;
    SetFloat(kHorizontal, h);
    SetFloat(kVertical, v);

    // On table-cloth levels a paw held far out pulls the cloth by how far it came down.
    if (h >= 0.5f && v - v0 < 0.0f && TableClothTarget() >= 1) {
        TableClothController::ApplyForce(v0 - v);
        OnTableClothPull.Raise(v0 - v);
    }
}

// Besides resting the paw this unlocks it, so callers that want the cat locked set m_Disabled
// after this call, not before.
void CatAgent::ReturnToDefault() {
    PlaceTarget(m_CenterPosition);
    SetFloat(kHorizontal, 0.0f);
    SetFloat(kVertical, 0.0f);
    m_Disabled = false;
}

void CatAgent::Activate() {
    EnableColliders(true);
    m_Disabled = false;
    if (Animator* animator = m_Animator.Get())
        animator->SetBool(kResetFail, true);
}

void CatAgent::Deactivate() {
    EnableColliders(false);
    ReturnToDefault();
    m_Disabled = true;
}

void CatAgent::EnableColliders(bool enabled) {
    // During the entrance only enabling is refused, and disabling still works. On a table-cloth
    // level both requests are ignored and the colliders stay as they are.
    if ((m_WalkingIn && enabled) || TableClothTarget() > 0)
        return;
    for (Collider* collider : GetGameObject().GetComponentsInChildren<Collider>(true))
        collider->SetEnabled(enabled);
}

void CatAgent::PlayWinAnimation() {
    ReturnToDefault();
    if (Animator* animator = m_Animator.Get()) {
        // The entrance freezes the animator at speed 0, and the dance would not advance if that
        // were still in force.
        animator->SetSpeed(1.0f);
        const CatCustomization* customization = m_Customization.Get();
        const bool chosen = customization && !customization->DanceTrigger.empty();
        animator->SetTrigger(chosen ? customization->DanceTrigger : std::string(kDefaultDance));
    }
    m_WinSFX.Play();
}

void CatAgent::PlayLoseAnimation() {
    // Stays false until the next Activate sets it again.
    if (Animator* animator = m_Animator.Get())
        animator->SetBool(kResetFail, false);
    ReturnToDefault();
    // Picking an index needs at least one trigger, so an empty list is logged; the sound below
    // plays either way.
    if (FailTriggers.empty()) {
        Log::Error("CatAgent on '" + GetGameObject().Name() + "' has no fail triggers; no lose reaction");
    } else if (Animator* animator = m_Animator.Get()) {
        animator->SetTrigger(FailTriggers[Random::Range(0, static_cast<int>(FailTriggers.size()))]);
    }
    m_LoseSFX.Play();
}

void CatAgent::SwapSkin(bool vpnSkin) {
    CatAgent* cat = Instance();
    if (!cat)
        return;
    MeshRenderer* mesh = nullptr;
    if (const CatCustomization* customization = cat->m_Customization.Get())
        if (!customization->SkinMeshes.empty())
            mesh = customization->SkinMeshes.front().Get();
    // Also covers a skin list whose first entry is empty, not only a cat without customization.
    if (!mesh)
        mesh = cat->GetGameObject().GetComponentInChildren<MeshRenderer>(true);
    if (!mesh)
        return;
    // Stored once, before the first replacement. Reading it on each call would take the swapped-in
    // material for the original, and the way back would be lost.
    if (!m_OriginalMaterial)
        m_OriginalMaterial = mesh->SharedMaterial();
    const std::shared_ptr<Material>& material = vpnSkin ? m_VPNMaterial : m_OriginalMaterial;
    // A material that is not set leaves the mesh with the one it wears.
    if (material)
        mesh->SetMaterial(material);
}

} // namespace pz
