#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pz {

// A soft dark patch on the surfaces under and beside a body, as if it blocked the room's light
// there: the body is taken as a sphere (its transform's position plus an offset, a radius) that
// occludes the ambient and direct light of what lies near it. Cheap enough for every quality
// level; it grounds props and characters where the shadow map is coarse or off.
class ContactShadow : public Component {
public:
    ~ContactShadow() override;

    // Contact shadows that are enabled on active objects, in creation order.
    static const std::vector<ContactShadow*>& Enabled();

    float Radius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius > 0.0f ? radius : 0.0f; }
    // The sphere's centre in the body's own space.
    const Vector3& Offset() const { return m_Offset; }
    void SetOffset(const Vector3& offset) { m_Offset = offset; }
    // How dark the patch right under the body gets, 0..1.
    float Strength() const { return m_Strength; }
    void SetStrength(float strength) { m_Strength = Math::Clamp01(strength); }
    // The sphere in world space: centre and radius (scaled by the body's largest scale).
    Vector4 WorldSphere() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_Radius = 0.2f;
    Vector3 m_Offset{0.0f};
    float m_Strength = 0.7f;
};

} // namespace pz
