#include "game/gameplay/Fracture.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/PropRespawner.h"
#include "game/gameplay/StatsAccumulator.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"

namespace pz {

namespace {
constexpr float kFloorLevel = -0.5f;      // below this height a body has come down to the floor
constexpr float kLandingVelocity = -1.0f; // falling slower than this, it is no longer falling fast
} // namespace

void Fracture::OnFirstStart() {
    m_Started = true;
    m_Rigidbody = GetComponent<Rigidbody>();
    m_StatsAccumulator = GetComponent<StatsAccumulator>();
    m_Subscriptions += Gameflow::OnActionPhaseSuccess.Subscribe([this] { FractureProp(); });
    m_Subscriptions += PickupStar::OnLastStarPickedUp.Subscribe([this] { OnLastStarPickedUp(); });
}

void Fracture::OnDestroy() {
    m_Subscriptions.Clear();
}

Rigidbody* Fracture::Body() {
    // Broken before its first frame (spawned and struck in one step, or a gift opened at once):
    // it still has to stop its own body.
    if (!m_Started && !m_Rigidbody)
        m_Rigidbody = GetComponent<Rigidbody>();
    return m_Rigidbody.Get();
}

void Fracture::Update() {
    const Rigidbody* rb = m_Rigidbody.Get();
    if (m_Fractured || !rb)
        return;
    const StatsAccumulator* stats = m_StatsAccumulator.Get();
    // The flight recorder may already have run this frame and, seeing the body stopped by the
    // floor, moved the summit down to it; the summit of the frame before still holds the fall.
    float summit = stats ? stats->FlightSummit() : 0.0f;
    if (stats && m_HasPreviousSummit)
        summit = std::max(summit, m_PreviousSummit);
    if (stats) {
        m_PreviousSummit = stats->FlightSummit();
        m_HasPreviousSummit = true;
    }
    const float height = rb->Position().y;
    if (height >= kFloorLevel || rb->Velocity().y < kLandingVelocity)
        return;
    if (stats && summit - height >= FallThreshold) {
        FractureProp();
        return;
    }
    Vibrate(FallFeedback);
}

void Fracture::Vibrate(FeedbackType type) {
    if (m_HapticFeedback)
        return;
    m_HapticFeedback = true;
    HapticFeedbackManager::Feedback(type);
}

void Fracture::TurnOffCollider() {
    for (Collider* c : GetGameObject().GetComponents<Collider>())
        c->SetEnabled(false);
}

bool Fracture::FractureProp() {
    if (m_Fractured)
        return false;
    if (PlayerData* player = PlayerData::Instance())
        player->NotifyObjectiveProgress("BreakObjects", true, {1.0f}, true);
    m_FractureSFX.Play("AudioSource");
    Vibrate(BreakFeedback);

    // The pieces are still inactive here, so only the intact meshes go.
    for (MeshRenderer* r : GetGameObject().GetComponentsInChildren<MeshRenderer>())
        r->SetEnabled(false);
    if (!DelayedColliderDisable)
        TurnOffCollider();
    BurstPieces();

    m_Fractured = true;
    if (Rigidbody* rb = Body())
        rb->SetKinematic(true);
    if (DelayedColliderDisable)
        StartRoutine(TurnOffColliderNextFrame(this));
    if (FractureRoot && PieceLifetime > 0.0f)
        StartRoutine(ClearPieces(this));
    BreakJoined();
    return true;
}

void Fracture::BurstPieces() {
    GameObject* root = FractureRoot.Get();
    if (!root)
        return;
    PropLayers::SeparatePieces();
    root->SetActive(true);
    const Rigidbody* own = Body();
    const Vector3 inherited = own ? own->Velocity() * 0.5f : Vector3(0, 0, 0);
    const Vector3 range = RandomForceRange3;
    for (Rigidbody* piece : GetGameObject().GetComponentsInChildren<Rigidbody>(true)) {
        if (piece == own)
            continue;
        if (own)
            piece->SetVelocity(inherited);
        const float x = Random::Range(-range.x, range.x);
        const float y = Random::Range(-0.25f * range.y, range.y);
        const float z = Random::Range(-range.z, range.z);
        piece->AddForce(Vector3(x, y, z), Rigidbody::ForceMode::Force);
    }
}

void Fracture::BreakJoined() {
    GameObject& self = GetGameObject();
    // Every joint is asked: one to a body that cannot break must not stop the others.
    for (Joint* joint : self.GetComponents<Joint>())
        if (Rigidbody* other = joint->ConnectedBody())
            if (Fracture* fracture = other->GetComponent<Fracture>())
                fracture->FractureProp();

    Transform* parent = self.GetTransform().Parent();
    if (!parent || parent->GetGameObject().GetComponent<PropRespawner>())
        return;
    // Part of a compound prop: its siblings joined to this part break with it.
    for (Fracture* fracture : parent->GetGameObject().GetComponentsInChildren<Fracture>()) {
        if (fracture == this)
            continue;
        for (Joint* joint : fracture->GetGameObject().GetComponents<Joint>()) {
            const Rigidbody* other = joint->ConnectedBody();
            if (other && &other->GetGameObject() == &self) {
                fracture->FractureProp();
                break;
            }
        }
    }
}

void Fracture::OnLastStarPickedUp() {
    if (m_Fractured)
        return;
    // The key's own burst comes first; the props follow once it is on its way.
    if (PlaySession::Current().KeyWaiting)
        StartRoutine(BreakAfter(this, PlaySession::Current().KeyWinDelay));
    else
        FractureProp();
}

Routine Fracture::BreakAfter(Ref<Fracture> self, float seconds) {
    co_await WaitForSeconds(seconds);
    if (self)
        self->FractureProp();
}

Routine Fracture::TurnOffColliderNextFrame(Ref<Fracture> self) {
    co_await WaitForFrame();
    if (self)
        self->TurnOffCollider();
}

Routine Fracture::ClearPieces(Ref<Fracture> self) {
    co_await WaitForSeconds(self->PieceLifetime);
    if (!self || !self->FractureRoot)
        co_return;
    // Frozen where they lie, then shrunk: a shrinking body would only push its neighbours.
    struct Piece {
        Ref<Transform> transform;
        Vector3 scale;
    };
    std::vector<Piece> pieces;
    for (Rigidbody* rb : self->FractureRoot->GetComponentsInChildren<Rigidbody>()) {
        rb->SetKinematic(true);
        for (Transform* part : rb->GetTransform().Children())
            pieces.push_back({part, part->LocalScale()});
    }
    const float fade = std::max(self->PieceFadeTime, 0.0f);
    for (float t = 0.0f; t < fade;) {
        co_await WaitForFrame();
        if (!self || !self->FractureRoot)
            co_return;
        t += Time::DeltaTime();
        const float k = std::max(0.0f, 1.0f - t / fade);
        for (const Piece& p : pieces)
            if (Transform* part = p.transform.Get())
                part->SetLocalScale(p.scale * k);
    }
    if (self && self->FractureRoot)
        self->FractureRoot->SetActive(false);
}

} // namespace pz
