#include "engine/ui/UIEvent.h"

#include "engine/core/GameObject.h"

namespace pz {

bool ReceivesUIEvents(const Object* target) {
    if (!target)
        return false;
    const GameObject* object = nullptr;
    if (const auto* component = dynamic_cast<const Component*>(target)) {
        if (component->IsDestroying())
            return false;
        object = &component->GetGameObject();
    } else {
        object = dynamic_cast<const GameObject*>(target);
    }
    if (!object)
        return true;
    // Destroy marks only the object itself and its own components; its subtree goes with it.
    for (const Transform* t = &object->GetTransform(); t; t = t->Parent())
        if (t->GetGameObject().IsDestroying())
            return false;
    return true;
}

} // namespace pz
