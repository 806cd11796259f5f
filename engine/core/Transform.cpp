/*
 * Composes local placement up the parent chain to give world values, and converts world values
 * passed to the setters back into the parent's space. No world value is cached, so a query walks
 * to the root and sees the ancestors as they are now. The setters end in the three local ones,
 * which bump the change counter; moving a parent leaves its children's counters alone. SetParent
 * keeps parent pointers, child lists and scene handles in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pz {

void Transform::SetLocalPosition(const Vector3& p) {
    m_LocalPosition = p;
    ++m_ChangeCount;
}
void Transform::SetLocalRotation(const Quaternion& q) {
    m_LocalRotation = glm::normalize(q);
    ++m_ChangeCount;
}
void Transform::SetLocalScale(const Vector3& s) {
    m_LocalScale = s;
    ++m_ChangeCount;
}

Matrix4 Transform::LocalToWorldMatrix() const {
    // Scale acts first, then rotation, then translation: with scale 2, no rotation and position
    // (1,0,0), local point (3,0,0) lands at (7,0,0) in the parent's space.
    Matrix4 local = glm::translate(Matrix4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                    glm::scale(Matrix4(1.0f), m_LocalScale);
    return m_Parent ? m_Parent->LocalToWorldMatrix() * local : local;
}
Matrix4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::Position() const {
    return m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}
void Transform::SetPosition(const Vector3& world) {
    // The position is stored in the parent's space, so this transform's own rotation and scale
    // play no part.
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(world) : world);
}
Quaternion Transform::Rotation() const {
    return m_Parent ? m_Parent->Rotation() * m_LocalRotation : m_LocalRotation;
}
void Transform::SetRotation(const Quaternion& world) {
    SetLocalRotation(m_Parent ? glm::inverse(m_Parent->Rotation()) * world : world);
}
Vector3 Transform::LossyScale() const {
    // A per-axis product that ignores rotations between the levels.
    return m_Parent ? m_Parent->LossyScale() * m_LocalScale : m_LocalScale;
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocalMatrix() * Vector4(world, 1.0f));
}
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::DetachChild(Transform* child) {
    std::erase(m_Children, child);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent)
        return;
    // A cycle would keep the upward walks in Root and IsChildOf from ever ending.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("Transform::SetParent: '" + GetGameObject().Name() +
                   "' cannot be parented under its own subtree");
        return;
    }
    // Read before relinking, because these getters go through m_Parent.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    if (m_Parent)
        m_Parent->DetachChild(this);
    m_Parent = parent;
    if (parent)
        parent->m_Children.push_back(this);
    GameObject& go = GetGameObject();
    const int targetScene = parent ? parent->GetGameObject().m_SceneHandle : go.m_SceneHandle;
    if (targetScene != go.m_SceneHandle)
        go.SetSceneRecursive(targetScene);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->LossyScale() : Vector3(1);
        // Divides out the new parent's scale: world 6 under parent 2 gives local 3. A zero parent
        // axis gives 0 instead of a division by zero.
        SetLocalScale(Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                              ps.z != 0 ? worldScale.z / ps.z : 0));
    }
    // Also counts a move that keeps the local values, since the world placement may still change.
    ++m_ChangeCount;
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : m_Children)
        if (c->GetGameObject().Name() == name)
            return c;
    return nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return *t;
}

// A transform counts as its own child, as the walk starts at itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &other)
            return true;
    return false;
}

size_t Transform::SiblingIndex() const {
    if (!m_Parent)
        return 0;
    const auto& s = m_Parent->m_Children;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
    if (!m_Parent)
        return;
    auto& s = m_Parent->m_Children;
    std::erase(s, this);
    s.push_back(this);
}

} // namespace pz
