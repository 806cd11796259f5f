/*
 * Sweeps the paw's box towards a requested position, pushes the prop it meets and later decides
 * whether that touch counts as a jab. MoveTo hands a touched prop to AddContact, which stores it
 * in m_ContactTable and queues it in m_EvaluationList; Update then works through the queue once
 * per frame and empties it. The table outlives the queue, so a prop scores once per remembered
 * contact, until its cooldown drops the entry. Contact, combo and drag-effect times are in real
 * time, not game time.
 */
#include "game/gameplay/PhysicsCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ads/GA.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/ScoreFeedback.h"
#include "game/gameplay/StatsAccumulator.h"
#include "game/gameplay/TapObject.h"
#include "game/meta/HapticFeedbackManager.h"

namespace pz {

namespace {
// The paw stops this far short of the prop it meets, so it never penetrates it.
constexpr float kSkin = 0.001f;
} // namespace

PhysicsCollider::PhysicsCollider() : m_LayerMask(PropLayers::ObjectsMask()) {}

void PhysicsCollider::OnFirstStart() {
    if (!m_Collider)
        m_Collider = GetComponent<BoxCollider>();
    // The callback holds a plain this pointer, so the subscription must end before the component
    // does; OnDestroy clears it.
    m_Subscriptions += Gameflow::OnActionPhaseStart.Subscribe([this] { ClearContacts(); });
}

void PhysicsCollider::OnDestroy() {
    m_Subscriptions.Clear();
}

void PhysicsCollider::ClearContacts() {
    // The combo is left alone: it only resets by time.
    m_TouchedObject.Reset();
    // Dropping the entries also drops their tapped flags, so a prop can score again straight away
    // in the new phase. Touches still queued in m_EvaluationList find no entry and are skipped.
    m_ContactTable.clear();
}

Vector3 PhysicsCollider::MoveTo(const Vector3& target, float force) {
    BoxCollider* box = m_Collider.Get();
    if (!box) {
        if (!m_WarnedNoCollider)
            Log::Error("PhysicsCollider on '" + GetGameObject().Name() +
                       "' has no box collider; the paw cannot sweep");
        m_WarnedNoCollider = true;
        return target;
    }
    const Vector3 p = GetTransform().Position();
    const Vector3 d = target - p;
    const float distance = glm::length(d);
    // Also guards the division below: a zero-length move has no direction to sweep in.
    if (distance <= 0.0f)
        return target;
    const Vector3 direction = d / distance;

    RaycastHit hit;
    if (!Physics::BoxCast(p, box->Size() * 0.5f, direction, hit, GetTransform().Rotation(), distance,
                          m_LayerMask))
        return target;

    // A prop met after 0.5 units leaves the paw at 0.499 along the way. The rest of the requested
    // move becomes the push below.
    const Vector3 result = p + direction * (hit.Distance - kSkin);
    Rigidbody* body = hit.Rigidbody;
    if (!body && hit.Collider)
        body = hit.Collider->GetComponentInParent<Rigidbody>();
    // Something without a rigidbody still stops the paw, but it is neither pushed nor remembered.
    if (!body)
        return result;

    // The further the finger asks beyond the prop, the harder the push.
    body->AddForceAtPosition((target - result) * force, hit.Point, Rigidbody::ForceMode::Force);
    TapObject* tap = body->GetComponentInParent<TapObject>();
    if (!tap)
        return result;
    // Only a newly remembered prop gets the hit effect and sound. While it stays remembered,
    // further contacts can only give drag effects, limited by the frequency and by the prop moving
    // faster than 1 towards +x.
    if (AddContact(*tap, *body)) {
        SpawnHitParticle(true);
    } else {
        const double now = Time::RealTime();
        if (now > m_DragParticleTimestamp + m_DragParticleFrequency && body->Velocity().x > 1.0f &&
            m_DragParticle) {
            m_DragParticle->Instantiate(hit.Point, Quaternion(1, 0, 0, 0));
            m_DragParticleTimestamp = now;
        }
    }
    return result;
}

GameObject* PhysicsCollider::SpawnHitParticle(bool sfx) {
    // Without a template the sound is skipped too, because this returns before it is played.
    if (!m_HitParticle)
        return nullptr;
    Transform* root = m_HitParticleRoot ? m_HitParticleRoot.Get() : &GetTransform();
    GameObject* effect = m_HitParticle->Instantiate(root->Position(), Quaternion(1, 0, 0, 0));
    if (sfx)
        m_HitSFX.Play("AudioSource");
    return effect;
}

bool PhysicsCollider::AddContact(TapObject& obj, Rigidbody& body) {
    const double now = Time::RealTime();
    const float x = body.GetTransform().Position().x;
    // try_emplace leaves an existing entry as it is, so the starting values and the tapped flag
    // survive repeated contacts with the same prop.
    auto [it, created] = m_ContactTable.try_emplace(obj.InstanceId());
    TapEntry& entry = it->second.entry;
    if (created) {
        it->second.obj = &obj;
        entry.rigidbody = &body;
        entry.startingPos = x;
        entry.startingTimestamp = now;
    }
    // Each contact renews this time, and the cooldown counts from it, so a prop under steady
    // pushing stays remembered and does not score again.
    entry.touchTimestamp = now;
    entry.actualPos = x;
    if (entry.rigidbody.Get() != &body) {
        // Another body of the same prop: measure from it instead.
        entry.rigidbody = &body;
        entry.startingPos = x;
        entry.actualPos = x;
    }
    // Queued on every contact, known prop or not: one that was too slow to score at first can
    // still do so on a later touch.
    m_EvaluationList.emplace_back(&obj);
    return created;
}

void PhysicsCollider::Update() {
    EvaluateTouches();
}

void PhysicsCollider::EvaluateTouches() {
    const double now = Time::RealTime();
    const float dt = Time::DeltaTime();
    if (now > m_JabTimestamp + m_ComboCooldownTime)
        m_JabCombo = 0;

    // With a cooldown of 1, a prop last touched at 10.0 is forgotten in the first frame after
    // 11.0; its next contact is then new and can score again. Destroyed props go as well.
    std::erase_if(m_ContactTable, [now](const auto& item) {
        const TapObject* obj = item.second.obj.Get();
        return !obj || obj->TapScore.cooldown < now - item.second.entry.touchTimestamp;
    });

    // Newest touch first. Several physics steps in one frame can queue the same prop more than
    // once; the tapped flag lets only one of those touches score.
    for (auto it = m_EvaluationList.rbegin(); it != m_EvaluationList.rend(); ++it) {
        TapObject* obj = it->Get();
        if (!obj)
            continue;
        const auto found = m_ContactTable.find(obj->InstanceId());
        if (found == m_ContactTable.end())
            continue;
        TapEntry& entry = found->second.entry;
        Rigidbody* body = entry.rigidbody.Get();
        if (!body)
            continue;

        // A prop under the paw starts a new throw.
        if (auto* stats = body->GetComponent<StatsAccumulator>())
            stats->SetThrowID(0);

        // Signed x: only motion towards +x counts as linear movement.
        const bool moves = dt > 0.0f && (m_ScoringSensitivity < body->Velocity().x / dt ||
                                         m_ScoringSensitivity < glm::length(body->AngularVelocity()) / dt);
        if (!moves || entry.tapped)
            continue;

        entry.tapped = true;
        obj->TapScore.triggerTime = static_cast<float>(entry.touchTimestamp);
        ++m_JabCombo;
        // The combo window runs from the contact itself, not from the frame that scores it.
        m_JabTimestamp = entry.touchTimestamp;
        ScoreFeedback::Jab(m_JabCombo);
        HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::LightImpact);

        GameObject* touched = &body->GetGameObject();
        // Repeated jabs at the same object send nothing. "TouchedObject" is sent only while no
        // object is held, as after ClearContacts; a change of object sends "NewPropInteraction"
        // alone.
        if (touched != m_TouchedObject.Get()) {
            const std::string level = GA::FormatLevel(GameInstance::Level());
            if (!m_TouchedObject)
                GA::DesignEvent("TouchedObject:" + level);
            GA::DesignEvent("NewPropInteraction:" + level);
            m_TouchedObject = touched;
        }
    }
    m_EvaluationList.clear();
}

} // namespace pz
