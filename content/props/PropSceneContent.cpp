#include "content/props/PropContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/AssetSwapper.h"
#include "game/gameplay/ObjectDetector.h"
#include "game/gameplay/PropRespawner.h"

namespace pz::content {

namespace {
// Templates other parts of the content provide; a missing one leaves that feature out.
const Template* Optional(const std::string& name, const char* what) {
    const Template* t = Resources::FindTemplate(name);
    if (!t)
        Log::Warning("Prop content: no template '" + name + "' is registered; " + what);
    return t;
}
} // namespace

void ConfigurePropRespawner(PropRespawner& spawner) {
    spawner.Objects.clear();
    for (const std::string& name : PropTemplateNames())
        if (const Template* t = Optional(name, "that prop cannot spawn"))
            spawner.Objects.push_back(t);
    spawner.m_Bosses.clear();
    for (const char* boss : {"RoboVacuum", "Pigeon"})
        if (const Template* t = Optional(boss, "boss levels naming it have no boss"))
            spawner.m_Bosses.push_back(t);
    spawner.m_HoopModel = Optional("CasketballHoop", "hoop levels have no hoops");
    spawner.m_RespawnTime = 1.0f;
    spawner.m_RespawnHeight = 0.6f;
    // The tables' cloth body is 0.012 thick on the top: a prop starts a hair above it.
    spawner.m_ClothRespawnHeight = 0.03f;
}

void ConfigureAssetSwapper(AssetSwapper& swapper) {
    swapper.Database.clear();
    for (const char* id : {"Target", "Barrier", "Coin", "CoinBag"}) {
        AssetSwapper::Entry entry;
        entry.AssetSwapId = id;
        entry.Default = Optional(id, "spawning it does nothing");
        entry.Current = entry.Default;
        swapper.Database.push_back(std::move(entry));
    }
}

GameObject* CreateDetectionZone(Transform* parent) {
    GameObject* zone = GameObject::Create("ObjectDetector", parent);
    // Out of the way of the downward overhang rays.
    zone->SetLayer(Physics::IgnoreRaycastLayer);
    auto* volume = zone->AddComponent<BoxCollider>();
    volume->SetTrigger(true);
    volume->SetSize({2.4f, 1.2f, 1.6f});
    volume->SetCenter({0, 0.55f, 0});
    zone->AddComponent<ObjectDetector>();
    return zone;
}

} // namespace pz::content
