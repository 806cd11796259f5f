/*
 * Poses the paw relative to a rest point stored in its parent's space, then centres, turns and
 * stretches the arm between shoulder and paw. Without an arm or shoulder only the paw moves.
 */
#include "game/gameplay/PawBody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace pz {

void PawBody::OnCreate() {
    m_RestLocal = GetTransform().LocalPosition();
    if (Transform* arm = m_Arm.Get())
        m_ArmThickness = arm->LocalScale().x;
}

Vector3 PawBody::RestPosition() const {
    const Transform& t = GetTransform();
    return t.Parent() ? t.Parent()->TransformPoint(m_RestLocal) : m_RestLocal;
}

void PawBody::Pose(const Vector3& worldOffset) {
    Transform& t = GetTransform();
    t.SetPosition(RestPosition() + worldOffset);
    Transform* arm = m_Arm.Get();
    Transform* shoulder = m_Shoulder.Get();
    if (!arm || !shoulder)
        return;
    const Vector3 from = shoulder->Position();
    const Vector3 to = t.Position();
    const float length = glm::length(to - from);
    // Too short to give a direction; the arm keeps its last pose.
    if (length < 1e-4f)
        return;
    arm->SetPosition((from + to) * 0.5f);
    arm->SetRotation(Math::FromUp((to - from) / length));
    const Vector3 parentScale = arm->Parent() ? arm->Parent()->LossyScale() : Vector3(1.0f);
    // The parent's scale is divided out: 2 world units under a scale of 0.5 need 4.
    arm->SetLocalScale(Vector3(m_ArmThickness, length / parentScale.y, m_ArmThickness));
}

} // namespace pz
