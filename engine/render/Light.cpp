#include "engine/render/Light.h"

#include "engine/core/GameObject.h"

namespace pz {

Light* Light::Main() {
    return GameObject::FindObjectOfType<Light>();
}

Vector3 Light::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

} // namespace pz
