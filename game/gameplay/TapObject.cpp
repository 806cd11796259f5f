#include "game/gameplay/TapObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/ScoreFeedback.h"

namespace pz {

namespace {
constexpr float kRayLift = 0.05f;
constexpr float kRayLength = 0.15f;
constexpr float kRestSpeedSq = 0.01f;
constexpr float kLowestTeeterHeight = -0.4f;

bool HitsTable(const Vector3& origin) {
    for (const RaycastHit& hit :
         Physics::RaycastAll(origin, Vector3(0, -1, 0), kRayLength, Physics::DefaultRaycastLayers))
        if (hit.Collider && hit.Collider->GetGameObject().CompareTag(PropLayers::kTable))
            return true;
    return false;
}
} // namespace

float TapObject::TiltAngle(const Vector3& up, float upAngle) {
    float angle = std::atan2(up.y, up.x) * Math::Rad2Deg - 90.0f - upAngle;
    if (angle > 180.0f)
        angle -= 360.0f;
    if (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

void TapObject::OnCreate() {
    for (Rigidbody* rb : GetGameObject().GetComponentsInChildren<Rigidbody>())
        m_Rigidbodies.emplace_back(rb);
    m_SleepingChecked.assign(m_Rigidbodies.size(), false);
}

bool TapObject::IsAwardedOnTheEdge(const Rigidbody& rb) const {
    return std::any_of(m_AwardedOnTheEdge.begin(), m_AwardedOnTheEdge.end(),
                       [&rb](const Ref<Rigidbody>& r) { return r.Get() == &rb; });
}

bool TapObject::DetectOverhang(Rigidbody& rb) {
    if (IsAwardedOnTheEdge(rb))
        return false;
    const Vector3 v = rb.Velocity();
    if (glm::dot(v, v) > kRestSpeedSq)
        return false;

    const std::vector<Collider*> colliders = rb.GetGameObject().GetComponents<Collider>();
    if (colliders.empty())
        return false;
    float probeX = std::numeric_limits<float>::lowest();
    for (const Collider* c : colliders) {
        const Bounds b = c->GetBounds();
        const float minX = b.Center.x - b.Extents.x;
        const float width = b.Extents.x * 2.0f;
        probeX = std::max(probeX, minX + width * (1.0f - OverhangScore.threshold));
    }

    const Vector3 position = rb.GetTransform().Position();
    const Vector3 lift(0, kRayLift, 0);
    // Standing on the table, with the far side past its edge.
    if (!HitsTable(position + lift))
        return false;
    return !HitsTable(Vector3(probeX, position.y, position.z) + lift);
}

void TapObject::Update() {
    const float dt = Time::DeltaTime();
    bool teeteringSeen = false;
    for (size_t i = 0; i < m_Rigidbodies.size(); ++i) {
        Rigidbody* rb = m_Rigidbodies[i].Get();
        if (!rb)
            continue;

        const bool sleeping = rb->IsSleeping();
        if (!(sleeping && m_SleepingChecked[i])) {
            if (DetectOverhang(*rb)) {
                m_AwardedOnTheEdge.emplace_back(rb);
                ScoreFeedback::Overhang();
            }
            m_SleepingChecked[i] = sleeping;
        }

        const Transform& t = rb->GetTransform();
        const float angle = TiltAngle(t.Up(), m_UpAngle);
        const bool teeters = t.Position().y > kLowestTeeterHeight && angle <= TeeteringScore.threshold;
        if (!teeters) {
            // The score is shared by the prop's bodies: one teetering body this frame keeps it.
            if (!teeteringSeen)
                TeeteringScore.triggerTime = 0.0f;
            continue;
        }
        const float angularSpeed = glm::length(rb->AngularVelocity());
        if (rb->Velocity().x > MaximumTeeterVelocity || angularSpeed > MaximumTeeterAngularVelocity)
            continue;
        TeeteringScore.triggerTime += std::max(1.0f, angularSpeed * 0.5f) * dt;
        if (TeeteringScore.triggerTime >= TeeteringScore.scoreInterval) {
            ScoreFeedback::Teeter(angle);
            // Parked far below zero: no second award until the prop stops teetering.
            TeeteringScore.triggerTime += -10000.0f;
        }
        teeteringSeen = true;
    }
}

} // namespace pz
