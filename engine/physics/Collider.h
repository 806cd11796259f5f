#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionShape;

namespace pz {

class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

// Base of the collision shapes. A collider belongs to the nearest enabled Rigidbody on its object
// or above it (several colliders under one body make one compound body); without one it is static
// and follows its transform. A trigger reports overlaps instead of colliding. Disabling or
// destroying a collider drops its contacts and overlaps without exit reports.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool trigger);
    const PhysicsMaterial& Material() const { return m_Material; }
    // Negative friction and bounciness outside 0..1 are clamped with a warning.
    void SetMaterial(const PhysicsMaterial& material);
    // Offset of the shape from the object's origin, in the object's local space.
    Vector3 Center() const { return m_Center; }
    void SetCenter(const Vector3& center);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // World-space box around the shape at the transform's current placement, enabled or not.
    Bounds GetBounds() const;

protected:
    Collider() = default;
    void OnEnable() final;
    void OnDisable() final;
    // Subclasses call this after changing a shape parameter.
    void ShapeChanged();
    // Logs a bad shape parameter once per collider.
    void WarnBadParameter(const char* what);
    // Stores a length (radius, height) given by a setter: a non-finite one is refused, a
    // negative one taken as its size; both warn. Rebuilds the shape when stored.
    void SetLength(float value, float& field, const char* name);

private:
    friend class PhysicsWorld;
    friend struct ColliderRecord;

    // A new shape centred on the collider's origin, in its local axes, sized for absScale.
    virtual btCollisionShape* CreateShape(const Vector3& absScale) const = 0;
    // World box around the shape placed at origin, turned by rotation and sized for absScale.
    virtual Bounds ShapeBounds(const Vector3& origin, const Quaternion& rotation,
                               const Vector3& absScale) const = 0;
    // Volume for absScale; spreads a body's mass over its colliders.
    virtual float Volume(const Vector3& absScale) const = 0;

    PhysicsMaterial m_Material;
    Vector3 m_Center{0, 0, 0};
    bool m_IsTrigger = false;
    bool m_Warned = false;
    PhysicsWorld* m_World = nullptr;
    ColliderRecord* m_Record = nullptr;
};

} // namespace pz
