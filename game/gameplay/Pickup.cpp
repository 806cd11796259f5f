/*
 * Scales the object each frame from a clock that Update advances by delta time times m_Timeflow,
 * so a factor of 0 holds the size still and 1 lets it go on from the same phase. ResetPulse
 * records the base scale that Update multiplies. The path methods hand over to an IPathMovement on
 * the same object when one is found.
 */
#include "game/gameplay/Pickup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/PropLinks.h"

namespace pz {

void Pickup::Update() {
    m_SinTimer += Time::DeltaTime() * m_Timeflow;
    const float range = std::fabs(std::sin(m_SinTimer * PulseSpeed));
    // Maps the 0..1 range onto m_SizeRange: with (1, 1.2) and a range of 0.5 the factor is 1.1.
    // Since fabs folds the negative half up, one pulse takes pi / PulseSpeed seconds.
    const float factor = m_SizeRange.x + (m_SizeRange.y - m_SizeRange.x) * range;
    GetTransform().SetLocalScale(Vector3(1.0f) * m_StartingScale * factor);
}

void Pickup::OnDestroy() {
    m_FlowSubscriptions.Clear();
    m_Subscriptions.Clear();
}

void Pickup::ResetPulse() {
    m_SinTimer = 0.0f;
    m_Timeflow = 1.0f;
    // The local x scale stands for all three axes, so an uneven scale becomes uniform at the next
    // Update.
    m_StartingScale = GetTransform().LocalScale().x;
}

void Pickup::SubscribePauseAndReset() {
    m_FlowSubscriptions.Clear();
    m_FlowSubscriptions += Gameflow::OnPauseGame.Subscribe([this] { m_Timeflow = 0.0f; });
    m_FlowSubscriptions += Gameflow::OnResumeGame.Subscribe([this] { m_Timeflow = 1.0f; });
    m_FlowSubscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { m_Timeflow = 1.0f; });
}

bool Pickup::CanCollect(const Collider& other) {
    const Rigidbody* body = other.AttachedRigidbody();
    return body && !body->IsKinematic();
}

void Pickup::SpawnVFX() const {
    if (m_VFX)
        m_VFX->Instantiate(GetTransform().Position(), Quaternion(1, 0, 0, 0));
}

void Pickup::SetPath(int slot, const Vector3& offset, float cycleDuration) {
    if (auto* path = GetComponent<IPathMovement>())
        path->SetMovement(slot, offset, cycleDuration);
}

void Pickup::StartPath(const Vector3& start) {
    if (auto* path = GetComponent<IPathMovement>())
        path->StartMovement(start);
    else
        GetTransform().SetPosition(start);
}

void Pickup::StopPath() {
    if (auto* path = GetComponent<IPathMovement>())
        path->StopMovement();
}

} // namespace pz
