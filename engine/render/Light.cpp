/*
 * Keeps one process-wide list of lights, which they join and leave through their enable and
 * disable hooks, and picks the main light from it.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"

namespace pz {

namespace {
ComponentList<Light>& Enlisted() {
    static auto* list = new ComponentList<Light>(); // never freed, like the lights' own order
    return *list;
}
} // namespace

Light::~Light() {
    // The list holds plain pointers, so a light must be off it before its memory goes.
    Enlisted().Remove(this);
}

void Light::OnEnable() {
    Enlisted().Add(this);
}

void Light::OnDisable() {
    Enlisted().Remove(this);
}

const std::vector<Light*>& Light::EnabledLights() {
    return Enlisted().Items();
}

Light* Light::Main() {
    for (Light* light : Enlisted().Items()) {
        const GameObject& go = light->GetGameObject();
        // Being listed is not enough: a light that is being destroyed, or whose object is or is
        // inactive, is passed over for the next.
        if (!light->IsDestroying() && !go.IsDestroying() && go.ActiveInHierarchy())
            return light;
    }
    return nullptr;
}

Vector3 Light::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

} // namespace pz
