/*
 * Keeps a collider's registration and its settings in step with a physics world. Enabling adds it
 * to the current world, and disabling or destruction removes it. The material, centre and length
 * setters check a value, store it and call ShapeChanged, which marks the world's record dirty if
 * there is one; on an unregistered collider they only store.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/physics/internal/ShapeUtil.h"

namespace pz {

Collider::~Collider() {
    if (m_World && m_Record)
        m_World->m_Impl->RemoveCollider(*this);
}

void Collider::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        PhysicsWorld::WarnNoWorld("a collider");
        return;
    }
    world->m_Impl->AddCollider(*this);
}

void Collider::OnDisable() {
    if (m_World)
        m_World->m_Impl->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == m_IsTrigger)
        return;
    // The flag must change before the collider is added again, so that the new registration sees
    // the new kind.
    m_IsTrigger = trigger;
    // A collider changing kind re-registers: its old contacts end without reports.
    if (PhysicsWorld* world = m_World) {
        world->m_Impl->RemoveCollider(*this);
        world->m_Impl->AddCollider(*this);
    }
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    PhysicsMaterial m = material;
    // The negated test also catches NaN. A friction of -2 becomes 0, while NaN or infinity keeps
    // the previous friction.
    if (!(m.Friction >= 0) || !std::isfinite(m.Friction)) {
        WarnBadParameter("friction must be 0 or more");
        m.Friction = std::isfinite(m.Friction) ? 0.0f : m_Material.Friction;
    }
    if (!(m.Bounciness >= 0 && m.Bounciness <= 1)) {
        WarnBadParameter("bounciness must lie in 0..1");
        m.Bounciness =
            std::isnan(m.Bounciness) ? m_Material.Bounciness : std::clamp(m.Bounciness, 0.0f, 1.0f);
    }
    m_Material = m;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    if (!ShapeUtil::IsFinite(center)) {
        WarnBadParameter("center is not finite");
        return;
    }
    m_Center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (m_World && m_Record)
        m_World->m_Impl->MarkColliderDirty(*m_Record);
}

void Collider::SetLength(float value, float& field, const char* name) {
    if (!std::isfinite(value)) {
        WarnBadParameter((std::string(name) + " is not finite").c_str());
        return;
    }
    if (value < 0)
        WarnBadParameter((std::string(name) + " is negative").c_str());
    field = std::abs(value);
    ShapeChanged();
}

void Collider::WarnBadParameter(const char* what) {
    // One flag covers all parameters: after the first warning, later bad values are still
    // corrected or refused, but silently.
    if (m_Warned)
        return;
    m_Warned = true;
    Log::Warning(std::string("Physics: collider on '") + GetGameObject().Name() + "': " + what);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The walk starts at the collider's own object, and inactive or disabled bodies are passed
    // over, so a collider under a disabled body attaches to the next enabled one further up.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (Rigidbody* rb : t->GetGameObject().GetComponents<Rigidbody>())
            if (rb->IsActiveAndEnabled())
                return rb;
    return nullptr;
}

Bounds Collider::GetBounds() const {
    const Transform& t = GetTransform();
    // The centre goes through the full transform, but sizes use the absolute scale, so a mirrored
    // axis of -2 still gives a positive size of 2.
    return ShapeBounds(t.TransformPoint(m_Center), t.Rotation(), glm::abs(t.LossyScale()));
}

} // namespace pz
