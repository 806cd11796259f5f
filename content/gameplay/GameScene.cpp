#include "content/gameplay/GameplayContent.h"

#include "content/customization/CustomizationContent.h"
#include "content/gameplay/GameplayTemplates.h"
#include "content/pickups/LevelContent.h"
#include "content/props/PropContent.h"
#include "content/rooms/RoomContent.h"
#include "content/screens/ScreenContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/data/PaletteManager.h"
#include "game/gameplay/AssetSwapper.h"
#include "game/gameplay/EnvironmentSpawner.h"
#include "game/gameplay/ObjectDetector.h"
#include "game/gameplay/PropRespawner.h"
#include "game/gameplay/controls/InputHandler.h"

namespace pz::content {

namespace {
// From the open side of the room, looking along +z at the cat in profile: +x, where props fly off
// the table, is to the right, and the stars' x-y plane faces the camera. Far enough back that the
// table's -x end and the flight area up to x = 3.5 fit a portrait screen.
const Vector3 kCameraPosition{1.15f, 1.5f, -6.5f};
const Vector3 kCameraTarget{1.15f, 0.45f, 0.0f};
constexpr float kCameraFieldOfView = 68.0f;
// Where new props stand: in front of the paw, well inside the table.
const Vector3 kPropSpawnPoint{0.0f, 0.0f, 0.0f};

GameObject* Spawn(const char* templateName, const Vector3& position, Transform* parent = nullptr) {
    const Template* t = Resources::FindTemplate(templateName);
    if (!t) {
        Log::Error(std::string("Game scene: no template '") + templateName + "'");
        return nullptr;
    }
    return t->Instantiate(position, Quaternion(1, 0, 0, 0), parent);
}

void AddCameraAndLight() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag(Camera::kMainCameraTag);
    camera->GetTransform().SetPosition(kCameraPosition);
    camera->GetTransform().SetRotation(Math::LookRotation(kCameraTarget - kCameraPosition));
    auto* view = camera->AddComponent<Camera>();
    view->SetFieldOfView(kCameraFieldOfView);
    view->SetBackgroundColor({0.98f, 0.86f, 0.72f});

    GameObject* sun = GameObject::Create("Sun");
    // From above and behind the camera's left shoulder, so props cast shadows towards the edge.
    sun->GetTransform().SetRotation(Math::LookRotation({0.55f, -1.0f, 0.35f}));
    auto* light = sun->AddComponent<Light>();
    light->SetIntensity(0.8f);
    light->SetShadows(true);
}
} // namespace

void BuildGameScene() {
    GameObject* game = GameObject::Create("Game");
    Transform* root = &game->GetTransform();
    AddCameraAndLight();

    auto* palettes = GameObject::Create("PaletteManager", root)->AddComponent<PaletteManager>();
    ConfigurePaletteManager(*palettes);

    auto* rooms = GameObject::Create("Environment", root)->AddComponent<EnvironmentSpawner>();
    AddRooms(*rooms, &rooms->GetTransform());

    Spawn(kTableTemplate, {0, 0, 0});
    if (GameObject* zone = CreateDetectionZone(root)) {
        auto* detector = zone->GetComponent<ObjectDetector>();
        detector->RoomBounds = RoomBounds();
        detector->FloorHeight = RoomFloorTop();
    }

    GameObject* spawnerObject = GameObject::Create("PropSpawner", root);
    spawnerObject->GetTransform().SetPosition(kPropSpawnPoint);
    auto* spawner = spawnerObject->AddComponent<PropRespawner>();
    spawner->Type = RandomTemplatePicker::SpawnType::Prop;
    spawner->SpawnerTransform = &spawnerObject->GetTransform();
    ConfigurePropRespawner(*spawner);

    ConfigureAssetSwapper(*GameObject::Create("AssetSwapper", root)->AddComponent<AssetSwapper>());

    Spawn(kCatTemplate, kCatSeat);
    // Shown by the level manager on table-cloth levels only.
    if (GameObject* clothCat = Spawn(kTableClothCatTemplate, kCatSeat))
        clothCat->SetActive(false);

    GameObject::Create("Controls", root)->AddComponent<InputHandler>();

    // Last: it wires itself to the spawners, the detection zone and the cats built above, and
    // adds the owner spawner and the key.
    AddLevelManager(*game);
    BuildFirstTimeCinematics(*root, spawner);
}

void RegisterGameScene() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterPropContent();
        RegisterLevelContent();
        RegisterCatTemplates();
        RegisterTableTemplate();
    }
    // Registered every call: it must override any placeholder registered in between.
    SceneManager::RegisterBuilder("Game", [](Scene) { BuildGameScene(); });
}

} // namespace pz::content
