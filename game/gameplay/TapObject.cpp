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
// Rays start 0.05 above the body's position and run 0.15 down, so they reach 0.10 below it. The
// rest limit is a squared speed: 0.01 means 0.1.
constexpr float kRayLift = 0.05f;
constexpr float kRayLength = 0.15f;
constexpr float kRestSpeedSq = 0.01f;
constexpr float kLowestTeeterHeight = -0.4f;

// Whether a short ray down from origin meets the table: one closest-hit query on the table's own
// layer, which holds every part tagged "Table" and nothing else.
bool HitsTable(const Vector3& origin, int tableMask) {
    RaycastHit hit;
    return Physics::Raycast(origin, Vector3(0, -1, 0), hit, kRayLength, tableMask);
}
} // namespace

// Upright (0, 1) gives 90 - 90 = 0, and (1, 0) gives -90. With upAngle 0 the raw value lies
// between -270 and 90, so one turn of correction is enough: -210 becomes 150.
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

    const GameObject& body = rb.GetGameObject();
    if (!body.GetComponent<Collider>())
        return false;
    const Vector3 position = rb.GetTransform().Position();
    const Vector3 lift(0, kRayLift, 0);
    const int tableMask = PropLayers::TableMask();
    // Standing on the table, with the far side past its edge.
    if (!HitsTable(position + lift, tableMask))
        return false;
    // The far side: the farthest of the body's colliders' probes, each the threshold's share of
    // its width in from its +x side.
    float probeX = std::numeric_limits<float>::lowest();
    for (const std::unique_ptr<Component>& component : body.Components()) {
        const auto* c = dynamic_cast<const Collider*>(component.get());
        if (!c || c->IsDestroying())
            continue;
        const Bounds b = c->GetBounds();
        const float minX = b.Center.x - b.Extents.x;
        const float width = b.Extents.x * 2.0f;
        probeX = std::max(probeX, minX + width * (1.0f - OverhangScore.threshold));
    }
    return !HitsTable(Vector3(probeX, position.y, position.z) + lift, tableMask);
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
