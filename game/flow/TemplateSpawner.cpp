#include "game/flow/TemplateSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

namespace pz {

void TemplateSpawner::Init() {
    for (const std::string& name : Templates) {
        GameObject* instance = Resources::Instantiate(name); // an unknown name logs and is skipped
        if (!instance)
            continue;
        instance->SetName(name);
        KeepAcrossSceneLoads(instance);
    }
}

} // namespace pz
