/*
 * Ties scene names to the functions that fill them. The lambdas ignore the Scene they are given
 * and run only when the scene manager calls them, so registering builds no screen.
 */
#include "content/screens/ScreenContent.h"

#include "engine/core/SceneManager.h"
#include "game/screens/RevealScreen.h"

namespace pz::content {

void RegisterScreenScenes() {
    SceneManager::RegisterBuilder("Loading", [](Scene) { BuildLoadingScene(); });
    SceneManager::RegisterBuilder("GameUI", [](Scene) { BuildGameUIScene(); });
    SceneManager::RegisterBuilder("Pause", [](Scene) { BuildPauseScene(); });
    SceneManager::RegisterBuilder("FrontEnd", [](Scene) { BuildFrontEndScene(); });
    // Both outcomes share one builder, and the fixed bool picks the variant.
    SceneManager::RegisterBuilder("ResultScreen", [](Scene) { BuildResultScene(true); });
    SceneManager::RegisterBuilder("ResultFail", [](Scene) { BuildResultScene(false); });
    SceneManager::RegisterBuilder("Chests", [](Scene) { BuildChestRoomScene(); });
    RegisterObjectivesScreen();
    SceneManager::RegisterBuilder("DailyRewards", [](Scene) { BuildDailyRewardScene(); });
    RegisterDailyRewardContent();
    SceneManager::RegisterBuilder("Customization", [](Scene) { BuildCustomizationScene(); });
    RegisterCustomizationTemplates();
    RegisterCustomizationIcons();
    // Uses the screen's own constant, so the name cannot drift from the one RevealScreen holds.
    SceneManager::RegisterBuilder(RevealScreen::SceneName, [](Scene) { BuildRevealScene(); });
    RevealScreen::BindToRewardMeter();
}

} // namespace pz::content
