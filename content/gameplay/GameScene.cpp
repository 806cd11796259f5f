#include "content/gameplay/GameplayContent.h"

#include <string>
#include <vector>

#include "content/customization/CustomizationContent.h"
#include "content/gameplay/GameplayTemplates.h"
#include "content/pickups/LevelContent.h"
#include "content/props/PropContent.h"
#include "content/rooms/RoomContent.h"
#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/PaletteManager.h"
#include "game/flow/ExtendedEnvironmentTrigger.h"
#include "game/gameplay/AssetSwapper.h"
#include "game/gameplay/EnvironmentSpawner.h"
#include "game/gameplay/LevelFraming.h"
#include "game/gameplay/ObjectDetector.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/PropRespawner.h"
#include "game/gameplay/TableClothController.h"
#include "game/gameplay/controls/InputHandler.h"

namespace pz::content {

namespace {
// From the open side of the room, looking along +z at the cat in profile: +x, where props fly off
// the table, is to the right, and the stars' x-y plane faces the camera. The aim is fixed, because
// coin grids are laid out along the camera's axes; only where it stands frames the shot. It stands
// so that the cat's tail, the table and the owner span a portrait screen's width, and high enough
// that the table sits under the HUD's band rather than in a ceiling-heavy middle third.
const Vector3 kCameraAim = Vector3{1.15f, 0.45f, 0.0f} - Vector3{1.15f, 1.5f, -6.5f};
const Vector3 kCameraPosition{1.1f, 1.9f, -6.4f};
constexpr float kCameraFieldOfView = 68.0f;
// Where new props stand: in front of the paw, well inside the table.
const Vector3 kPropSpawnPoint{0.0f, 0.0f, 0.0f};

// Table-cloth levels: the table moves aside so its -x end, where the cloth hangs, is just past
// the paw's reach from the cat on its stool; the props stand in a row on the cloth, and each new
// one follows once the last has been pulled past the one before it.
constexpr float kClothTableOffset = 1.9f;
const std::vector<float> kClothPropOffsets{1.25f, 1.8f, 2.35f};
// The table-cloth camera looks from beyond the room's -x wall (hidden on those levels), over the
// cat's shoulder along the cloth, so the props are seen riding it towards the cat and falling.
// Its aim stays fixed for the same reason as the main camera's.
const Vector3 kClothCameraAim = Vector3{0.7f, -0.25f, 0.2f} - Vector3{-3.2f, 2.0f, -4.2f};
const Vector3 kClothCameraPosition{-3.5f, 2.3f, -4.3f};
constexpr float kClothCameraFieldOfView = 52.0f;

GameObject* Spawn(const char* templateName, const Vector3& position, Transform* parent = nullptr) {
    const Template* t = Resources::FindTemplate(templateName);
    if (!t) {
        Log::Error(std::string("Game scene: no template '") + templateName + "'");
        return nullptr;
    }
    return t->Instantiate(position, Quaternion(1, 0, 0, 0), parent);
}

GameObject* AddCameraAndLight() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag(Camera::kMainCameraTag);
    camera->GetTransform().SetPosition(kCameraPosition);
    camera->GetTransform().SetRotation(Math::LookRotation(kCameraAim));
    auto* view = camera->AddComponent<Camera>();
    view->SetFieldOfView(kCameraFieldOfView);
    view->SetBackgroundColor({0.98f, 0.86f, 0.72f});

    GameObject* sun = GameObject::Create("Sun");
    // From above and behind the camera's left shoulder, so props cast shadows towards the edge.
    sun->GetTransform().SetRotation(Math::LookRotation({0.55f, -1.0f, 0.35f}));
    auto* light = sun->AddComponent<Light>();
    // A warm key light with soft-edged shadows (the soft edge shows where the quality filters).
    light->SetColor({1.0f, 0.93f, 0.82f, 1.0f});
    light->SetIntensity(0.85f);
    light->SetShadows(true);
    light->SetShadowSoftness(0.8f);
    light->SetShadowStrength(0.55f);
    return camera;
}

// The second main camera, shown instead of the first on table-cloth levels by a trigger that
// hears the table-cloth controller.
GameObject* AddTableClothCamera(GameObject& mainCamera, Transform* root) {
    GameObject* camera = GameObject::Create("TableclothCamera");
    camera->SetTag(Camera::kMainCameraTag);
    camera->GetTransform().SetPosition(kClothCameraPosition);
    camera->GetTransform().SetRotation(Math::LookRotation(kClothCameraAim));
    auto* view = camera->AddComponent<Camera>();
    view->SetFieldOfView(kClothCameraFieldOfView);
    view->SetBackgroundColor({0.98f, 0.86f, 0.72f});
    camera->SetActive(false);

    using E = EnvironmentTrigger::GameflowEvent;
    auto* trigger =
        GameObject::Create("TableclothCameraTrigger", root)->AddComponent<ExtendedEnvironmentTrigger>();
    trigger->Events = {
        {E::UseCustomString, true, {camera}, "ActivateTableclothCamera"},
        {E::UseCustomString, false, {&mainCamera}, "ActivateTableclothCamera"},
        {E::UseCustomString, true, {&mainCamera}, "DeactivateTableclothCamera"},
        {E::UseCustomString, false, {camera}, "DeactivateTableclothCamera"},
    };
    return camera;
}

// One table per room, shown with its room; the first stands until the first reset.
void AddTables(EnvironmentSpawner& rooms, TableClothController& cloth) {
    const char* templates[] = {kTableTemplate, kTableLivingRoomTemplate, kTableStudyTemplate};
    const std::vector<std::string>& keys = RoomKeys();
    for (size_t i = 0; i < cloth.m_Tables.size(); ++i) {
        GameObject* table = Spawn(templates[i], {0, 0, 0});
        if (!table)
            continue;
        cloth.m_Tables[i] = table;
        if (Transform* t = table->GetTransform().Find(kTableClothName))
            cloth.m_TableClothes[i] = t->GetGameObject().GetComponent<MeshRenderer>();
        if (i < keys.size())
            rooms.m_Environments.push_back({keys[i], table, {}});
        table->SetActive(i == 0);
    }
}

void ConfigureTableCloth(TableClothController& cloth, const EnvironmentSpawner& rooms) {
    cloth.m_TableOffset = kClothTableOffset;
    cloth.m_ObjectDetectionOffset = kClothTableOffset;
    cloth.m_PropOffsets = kClothPropOffsets;
    cloth.m_TableClothPhysicsMaterial = kTableClothMaterial;
    // A pull is a step's drop of the paw (about 0.1 at full speed); the checks follow the cloth.
    cloth.m_ScrollMultiplier = 0.15f;
    // The pull's puff shows at the hanging end of the cloth.
    cloth.m_ParticleOffsetFromCat = (kClothTableOffset - 1.2f) - kCatSeat.x;
    // The room's -x wall stands between the table-cloth camera and the table.
    for (const EnvironmentSpawner::Entry& entry : rooms.m_Environments) {
        GameObject* shell = entry.environment.Get();
        if (!shell || shell->Name() != "Shell")
            continue;
        for (Transform* child : shell->GetTransform().Children())
            if (child->GetGameObject().CompareTag(PropLayers::kWall) && child->Position().x < 0.0f)
                cloth.m_Walls.emplace_back(&child->GetGameObject());
    }
}
} // namespace

void BuildGameScene() {
    // Before anything of the table joins the physics world, so the world has nothing to re-sort.
    PropLayers::SeparateFixtures();
    GameObject* game = GameObject::Create("Game");
    Transform* root = &game->GetTransform();
    GameObject* mainCamera = AddCameraAndLight();
    GameObject* clothCamera = AddTableClothCamera(*mainCamera, root);

    auto* palettes = GameObject::Create("PaletteManager", root)->AddComponent<PaletteManager>();
    ConfigurePaletteManager(*palettes);

    auto* rooms = GameObject::Create("Environment", root)->AddComponent<EnvironmentSpawner>();
    AddRooms(*rooms, &rooms->GetTransform());

    auto* cloth = GameObject::Create("TableCloth", root)->AddComponent<TableClothController>();
    AddTables(*rooms, *cloth);
    ConfigureTableCloth(*cloth, *rooms);
    // After the cloth: its reset sets the table up at the end of the frame, and the framing,
    // subscribed later, looks at the table after it.
    auto* framing = GameObject::Create("LevelFraming", root)->AddComponent<LevelFraming>();
    framing->m_Cameras = {mainCamera->GetComponent<Camera>(), clothCamera->GetComponent<Camera>()};
    framing->m_MaxAspect = screens::kMaxAspect;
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
