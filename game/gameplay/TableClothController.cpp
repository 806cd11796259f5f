/*
 * Lays out the table at each reset, moves the cloth when it is pulled and ends a cloth level once
 * enough props have broken. A reset switches Update off and defers SetUpTable to the end of the
 * frame, where the active table variant is picked and given the cloth or the ordinary layout. The
 * cloth layout switches Update back on, which returns the cloth body to rest, asks for more props
 * and compares the session's Fractured count with the target. Pulls and prop materials arrive
 * through static functions that act on s_Instance.
 */
#include "game/gameplay/TableClothController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/CatAgent.h"
#include "game/gameplay/ObjectDetector.h"
#include "game/gameplay/PhysicsCollider.h"
#include "game/gameplay/PropRespawner.h"
#include "game/gameplay/TargetBody.h"
#include "game/player/PlaySession.h"

namespace pz {

Event<bool> TableClothController::OnStartGameplay;

namespace {
int TableClothTarget() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    return level ? level->TableClothTarget : 0;
}
} // namespace

void TableClothController::OnFirstStart() {
    s_Instance = this;
    // The first table's position is the home of every variant: SetUpTable moves whichever one is
    // active there.
    if (GameObject* home = m_Tables[0].Get())
        m_TablePosition = home->GetTransform().Position();
    else
        Log::Error("TableClothController on '" + GetGameObject().Name() + "' has no first table");
    // The first-time experience rebuilds the table without the reset event.
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { OnReset(); });
    m_Subscriptions += Gameflow::OnFirstTimeUserExperience.Subscribe([this] { OnReset(); });
    // Once the attempt has ended, a prop that still lands must not turn a lost level into a won one.
    m_Subscriptions += Gameflow::OnActionPhaseSuccess.Subscribe([this] { SetEnabled(false); });
    m_Subscriptions += Gameflow::OnActionPhaseFailure.Subscribe([this] { SetEnabled(false); });
}

void TableClothController::OnDestroy() {
    m_Subscriptions.Clear();
    // Another controller may have taken the slot since, so only its current holder empties it.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void TableClothController::OnReset() {
    // Two resets in one frame set the table up once, or the cloth would carry two sets of props.
    StopRoutine(m_SetUp);
    // Until the table is set up, the last attempt's props (still being destroyed) must not make
    // the cloth place new ones.
    SetEnabled(false);
    m_SetUp = StartRoutine(SetUpAtEndOfFrame(this));
    // The level is asked directly because m_ClothLevel and the chosen table still describe the
    // previous set-up at this point.
    OnStartGameplay.Raise(TableClothTarget() > 0);
}

// The coroutine keeps its own Ref instead of a bare this, so it can tell after the wait whether
// the controller still exists.
Routine TableClothController::SetUpAtEndOfFrame(Ref<TableClothController> self) {
    // After the level manager and the environment have rebuilt the table for the level.
    co_await WaitForEndOfFrame();
    if (self)
        self->SetUpTable();
}

// The count is zeroed before the cloth layout enables Update; otherwise the last attempt's total
// could win the new one at once. The table must be chosen before it is moved, since m_Table may
// still name the previous variant.
void TableClothController::SetUpTable() {
    ResetClothBody();
    PlaySession::Current().Fractured = 0;
    ChooseTable();
    if (GameObject* table = m_Table.Get())
        table->GetTransform().SetPosition(m_TablePosition);
    m_ClothLevel = TableClothTarget() > 0;
    if (m_ClothLevel)
        SetUpClothTable();
    else
        SetUpOrdinaryTable();
}

void TableClothController::ChooseTable() {
    m_Table.Reset();
    m_TableCloth.Reset();
    // The arrays run in parallel: the cloth at index i belongs to the table at index i. The loop
    // has no early exit, so with several active variants the last one is used.
    for (size_t i = 0; i < m_Tables.size(); ++i) {
        GameObject* table = m_Tables[i].Get();
        if (table && table->ActiveInHierarchy()) {
            m_Table = table;
            m_TableCloth = m_TableClothes[i];
        }
    }
    if (!m_Table)
        Log::Error("TableClothController: no table variant is active; the table is left as it is");
}

void TableClothController::SetUpOrdinaryTable() {
    ObjectDetector::ApplyOffset(0.0f);
    if (GameObject* table = m_Table.Get())
        table->GetTransform().SetLocalScale(Vector3(1, 1, 1));
    if (MeshRenderer* cloth = m_TableCloth.Get())
        cloth->GetGameObject().SetActive(false);
    ShowWalls(true);
    SetEnabled(false);
}

void TableClothController::SetUpClothTable() {
    ObjectDetector::ApplyOffset(m_ObjectDetectionOffset);
    MeshRenderer* cloth = m_TableCloth.Get();
    if (cloth)
        cloth->GetGameObject().SetActive(true);
    else
        Log::Error("TableClothController: the table in use has no cloth; nothing carries the props");
    // Measured from the recorded home, so repeated resets do not add up: with home at x = 0 the
    // table stands at 2.66 each time, never at 5.32.
    if (GameObject* table = m_Table.Get())
        table->GetTransform().SetPosition(m_TablePosition + Vector3(m_TableOffset, 0, 0));
    // Found again when the room (and so the table variant) changed since it was last found.
    if (cloth && (!m_TableClothCollider || m_ColliderCloth.Get() != cloth))
        FindClothBody();
    for (float offset : m_PropOffsets)
        PropRespawner::SpawnWithOffset(offset);
    if (m_PropOffsets.size() < 2)
        Log::Warning("TableClothController: " + std::to_string(m_PropOffsets.size()) +
                     " prop offsets; with fewer than two no further props follow the first ones");
    ShowWalls(false);
    SetEnabled(true);
}

// The body's position at this moment becomes its rest position, so the table must already stand in
// its cloth-level place. If no body is found, the reference stays null and the next cloth set-up
// searches again.
void TableClothController::FindClothBody() {
    MeshRenderer* cloth = m_TableCloth.Get();
    m_ColliderCloth = cloth;
    m_TableClothCollider = cloth ? cloth->GetGameObject().GetComponentInChildren<Rigidbody>() : nullptr;
    if (Rigidbody* body = m_TableClothCollider.Get())
        m_TableClothColliderPosition = body->Position();
    else
        Log::Error("TableClothController: the cloth '" +
                   (cloth ? cloth->GetGameObject().Name() : std::string()) +
                   "' has no rigid body; pulls only scroll it");
}

void TableClothController::ResetClothBody() {
    if (Rigidbody* body = m_TableClothCollider.Get())
        body->SetPosition(m_TableClothColliderPosition);
}

void TableClothController::ShowWalls(bool shown) {
    for (const Ref<GameObject>& wall : m_Walls)
        if (GameObject* go = wall.Get())
            go->SetActive(shown);
}

void TableClothController::Update() {
    // The flag is false until the first cloth set-up, so a component that starts out enabled
    // switches itself off here.
    if (!m_ClothLevel) {
        SetEnabled(false);
        return;
    }
    // Each pull is a jerk from rest: the body never creeps away over many pulls.
    ResetClothBody();
    // Passes the last offset and the one before it: for 1, 2 and 3 that is 3, then 2. With fewer
    // than two entries the unsigned index would wrap around.
    if (m_PropOffsets.size() >= 2)
        PropRespawner::ConditionalSpawnWithOffset(m_PropOffsets.back(),
                                                  m_PropOffsets[m_PropOffsets.size() - 2]);
    const int target = TableClothTarget();
    // A target of zero has to be excluded, because Fractured >= 0 holds with nothing broken.
    // Update goes off before the signal, so later frames do not signal success again.
    if (target > 0 && PlaySession::Current().Fractured >= target) {
        SetEnabled(false);
        Gameflow::SignalSuccess(0, true);
    }
}

void TableClothController::ApplyForce(float force) {
    if (TableClothController* self = s_Instance)
        self->Pull(force);
}

void TableClothController::Pull(float force) {
    if (MeshRenderer* cloth = m_TableCloth.Get())
        if (const std::shared_ptr<Material> material = cloth->InstanceMaterial()) {
            const Vector2 offset = material->GetTextureOffset(Material::kMainTexture);
            material->SetTextureOffset(Material::kMainTexture,
                                       offset + Vector2(0, 1) * force * m_ScrollMultiplier);
        }

    // Travel is negative, so max is what caps it. At the defaults a force of 0.05 gives -0.008,
    // and 0.5 would give -0.08 but is held at -0.016. The texture scroll above has no such cap.
    const float dx = std::max(-force * m_PhysicsMultiplier, -m_MaxPhysics);
    if (Rigidbody* body = m_TableClothCollider.Get())
        body->MovePosition(body->Position() + Vector3(dx, 0, 0));

    const double now = Time::RealTime();
    // Pulls that come too soon still scroll and move the cloth but give no feedback: at the
    // default timeout, one at 10.0 blocks the next through 10.1.
    if (now <= m_HapticTimer)
        return;
    m_HapticTimer = now + m_HapticTimeout;
    HapticFeedbackManager::Feedback(m_HapticType);
    CatAgent* cat = CatAgent::Instance();
    pz::TargetBody* target = cat ? cat->TargetBody.Get() : nullptr;
    PhysicsCollider* paw = target ? target->GetComponent<PhysicsCollider>() : nullptr;
    if (!paw)
        return;
    // cat cannot be null here, since paw was reached through it. Only the effect's x changes; y
    // and z stay as spawned.
    if (GameObject* effect = paw->SpawnHitParticle(false)) {
        Transform& t = effect->GetTransform();
        Vector3 p = t.Position();
        p.x = cat->GetTransform().Position().x + m_ParticleOffsetFromCat;
        t.SetPosition(p);
    }
}

void TableClothController::ApplyPhysicsMaterial(GameObject& spawn) {
    const TableClothController* self = s_Instance;
    if (!self)
        return;
    for (Collider* collider : spawn.GetComponentsInChildren<Collider>(true))
        collider->SetMaterial(self->m_TableClothPhysicsMaterial);
}

} // namespace pz
