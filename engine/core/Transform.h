#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pz {

// Placement of a scene object: local position, rotation and scale relative to its parent; world
// values are derived on demand.
class Transform : public Component {
public:
    Transform() = default;

    Vector3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(m_LocalRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }

    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;

    Transform* Parent() const { return m_Parent; }
    // Reparents; keeps the world placement when worldPositionStays. Moves the subtree into the
    // parent's scene. A parent inside this subtree is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return m_Children.size(); }
    Transform* GetChild(size_t index) const {
        return index < m_Children.size() ? m_Children[index] : nullptr;
    }
    const std::vector<Transform*>& Children() const { return m_Children; }
    // Direct child with this name, or null.
    Transform* Find(std::string_view name) const;
    Transform& Root();
    bool IsChildOf(const Transform& other) const;
    size_t SiblingIndex() const;
    void SetAsLastSibling();

    // Grows whenever this transform's local placement changes (physics uses it to spot teleports).
    uint64_t ChangeCount() const { return m_ChangeCount; }

private:
    friend class GameObject;
    friend class Engine;
    void DetachChild(Transform* child);

    Vector3 m_LocalPosition{0, 0, 0};
    Quaternion m_LocalRotation{1, 0, 0, 0};
    Vector3 m_LocalScale{1, 1, 1};
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    uint64_t m_ChangeCount = 0;
};

} // namespace pz
