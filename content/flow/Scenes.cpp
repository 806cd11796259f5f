#include "content/flow/FlowContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/ads/GameAnalyticsLauncher.h"
#include "game/screens/LoadingScreen.h"

namespace pz::content {

void RegisterScenes() {
    SceneManager::RegisterBuilder(
        "Boot", [](Scene) { GameObject::Create("GameAnalytics")->AddComponent<GameAnalyticsLauncher>(); });
    SceneManager::RegisterBuilder("Loading", [](Scene) {
        // The loading screen is drawn before the game scene and its camera exist: it brings its
        // own main camera, which goes with the scene when the game scene replaces it.
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag(Camera::kMainCameraTag);
        camera->AddComponent<Camera>()->SetBackgroundColor({0.98f, 0.86f, 0.72f});
        GameObject::Create("LoadingScreen")->AddComponent<LoadingScreen>()->m_MinimumLoadTime = 1.5f;
    });
    SceneManager::RegisterBuilder("Game", [](Scene) { GameObject::Create("Table"); });
    SceneManager::RegisterBuilder("GameUI", [](Scene) { GameObject::Create("HUD"); });
    SceneManager::RegisterBuilder("FrontEnd", [](Scene) { GameObject::Create("FrontEnd"); });
    SceneManager::RegisterBuilder("ResultScreen", [](Scene) { GameObject::Create("ResultScreen"); });
    SceneManager::RegisterBuilder("ResultFail", [](Scene) { GameObject::Create("ResultFail"); });
}

} // namespace pz::content
