/*
 * Keeps one process-wide list of the enabled contact shadows, updated by the enable hooks and the
 * destructor, and turns a shadow's offset and radius into a world-space sphere.
 */
#include "engine/render/ContactShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"

namespace pz {

namespace {
ComponentList<ContactShadow>& Enlisted() {
    static auto* list = new ComponentList<ContactShadow>(); // never freed, like the lights' list
    return *list;
}
} // namespace

ContactShadow::~ContactShadow() {
    Enlisted().Remove(this);
}

void ContactShadow::OnEnable() {
    Enlisted().Add(this);
}

void ContactShadow::OnDisable() {
    Enlisted().Remove(this);
}

const std::vector<ContactShadow*>& ContactShadow::Enabled() {
    return Enlisted().Items();
}

Vector4 ContactShadow::WorldSphere() const {
    const Transform& t = GetTransform();
    const Vector3 centre = t.TransformPoint(m_Offset);
    const Vector3 scale = t.LossyScale();
    // Mirrored axes have negative scales, so magnitudes are compared: scale (1, -3, 2) turns
    // radius 0.2 into 0.6.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return {centre, m_Radius * s};
}

} // namespace pz
