#include "content/flow/FlowContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/ads/GameAnalyticsLauncher.h"
#include "game/screens/LoadingScreen.h"

namespace pz::content {

void RegisterScenes() {
    SceneManager::RegisterBuilder(
        "Boot", [](Scene) { GameObject::Create("GameAnalytics")->AddComponent<GameAnalyticsLauncher>(); });
    SceneManager::RegisterBuilder("Loading", [](Scene) {
        GameObject::Create("LoadingScreen")->AddComponent<LoadingScreen>()->m_MinimumLoadTime = 1.5f;
    });
    SceneManager::RegisterBuilder("Game", [](Scene) { GameObject::Create("Table"); });
    SceneManager::RegisterBuilder("GameUI", [](Scene) { GameObject::Create("HUD"); });
    SceneManager::RegisterBuilder("FrontEnd", [](Scene) { GameObject::Create("FrontEnd"); });
    SceneManager::RegisterBuilder("ResultScreen", [](Scene) { GameObject::Create("ResultScreen"); });
    SceneManager::RegisterBuilder("ResultFail", [](Scene) { GameObject::Create("ResultFail"); });
}

} // namespace pz::content
