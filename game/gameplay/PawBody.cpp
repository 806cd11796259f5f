/*
 * Poses a two-bone arm so that its paw meets a wanted point. Rest placements are stored locally at
 * creation and turned into world points on each call, so they follow the model. Pose leans the
 * shoulder if the reach is too long, solves the elbow, then places the paw and both bones from
 * that one solution.
 */
#include "game/gameplay/PawBody.h"

#include <algorithm>

#include "engine/anim/TwoBoneIk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace pz {

namespace {
Vector3 ToWorld(const Transform& t, const Vector3& local) {
    return t.Parent() ? t.Parent()->TransformPoint(local) : local;
}
} // namespace

void PawBody::OnCreate() {
    m_RestLocal = GetTransform().LocalPosition();
    if (Transform* shoulder = m_Shoulder.Get())
        m_ShoulderRestLocal = shoulder->LocalPosition();
}

Vector3 PawBody::RestPosition() const {
    return ToWorld(GetTransform(), m_RestLocal);
}

// Turns the reach a quarter turn in the x-y plane, ignoring its depth: (0.3, 0.4) gives (-0.8,
// 0.6). A reach with no length in that plane falls back to straight up.
Vector3 PawBody::BendHint(const Vector3& reach) {
    const float flat = glm::length(Vector3(reach.x, reach.y, 0.0f));
    // Straight ahead (+x) bends the elbow up; straight up bends it back; the rest turns between.
    const Vector3 side = flat > 1e-5f ? Vector3(-reach.y, reach.x, 0.0f) / flat : Vector3(0, 1, 0);
    return side + Vector3(0, 0, -0.35f);
}

void PawBody::PlaceBone(Transform& bone, const Vector3& from, const Vector3& to) {
    bone.SetPosition(from);
    const Vector3 along = to - from;
    const float length = glm::length(along);
    // Too short to give a direction: the bone keeps its rotation, and nothing is divided by zero.
    if (length > 1e-6f)
        bone.SetRotation(Math::FromUp(along / length));
}

void PawBody::Pose(const Vector3& worldOffset) {
    Transform& t = GetTransform();
    const Vector3 wanted = RestPosition() + worldOffset;
    Transform* shoulder = m_Shoulder.Get();
    Transform* upper = m_UpperArm.Get();
    Transform* fore = m_Forearm.Get();
    if (!shoulder || !upper || !fore) {
        t.SetPosition(wanted);
        return;
    }
    // Solved in world space; the bend is read in the arm's own frame (the model's), so it follows
    // the cat when it turns.
    const Transform* frame = shoulder->Parent();
    const Quaternion turn = frame ? frame->Rotation() : Quaternion(1, 0, 0, 0);
    Vector3 root = ToWorld(*shoulder, m_ShoulderRestLocal);
    const Vector3 reach = wanted - root;
    const float distance = glm::length(reach);
    const float stretch = (m_UpperArmLength + m_ForearmLength) * 0.999f;
    // With the default lengths stretch is about 0.849: a reach of 1.0 leans about 0.151, one of
    // 1.3 the full 0.3. The root starts from rest on each call, so leans never add up.
    if (distance > stretch)
        root += reach / distance * std::min(distance - stretch, m_MaxLean);
    shoulder->SetPosition(root);

    const Vector3 hint = turn * BendHint(glm::inverse(turn) * (wanted - root));
    const TwoBonePose pose = SolveTwoBone(root, wanted, m_UpperArmLength, m_ForearmLength, hint);
    t.SetPosition(pose.End);
    PlaceBone(*upper, root, pose.Joint);
    PlaceBone(*fore, pose.Joint, pose.End);
}

} // namespace pz
