#pragma once

#include "engine/core/Math.h"

namespace pz {
class CanvasGroup;
class PropRespawner;
class Transform;
} // namespace pz

namespace pz::content {

// Chests in the chest room ("Chests"); the prize table needs an amount for each but the top one.
inline constexpr int kChestRoomChests = 9;

// Registers the "Loading", "GameUI", "FrontEnd", "ResultScreen", "ResultFail", "ProgressScreen",
// "Pause", "Chests", "DailyRewards", "Objectives" and "Customization" scene builders, replacing
// any registered before under those names, and lets the reward meter open the reveal screen for
// its gifts.
void RegisterScreenScenes();

// The scene builders themselves (the objects go into the scene being built).
void BuildLoadingScene();
void BuildGameUIScene();
// The banner of special levels, on its own canvas in the HUD scene.
void BuildLevelIntroBanner();
// The pause screen: resume, the option switches and the debug level selector.
void BuildPauseScene();
// The first-time cinematic of the game scene, with its gesture hint and the paw's prompt.
void BuildFirstTimeCinematics(Transform& gameRoot, PropRespawner* spawner);
void BuildFrontEndScene();
// The customization menu ("Customization"): the cat on a turntable, tabs, item pages, buying.
void BuildCustomizationScene();
// Its page notch and flying coin templates, and the item icons of the catalogue.
void RegisterCustomizationTemplates();
void RegisterCustomizationIcons();
// The front end's button into the customization menu, with its badge; `frontEnd` is hidden
// under the menu.
void BuildCustomizeButton(Transform& parent, CanvasGroup* frontEnd, const Vector2& bottomLeft);
// The objectives screen ("Objectives"): a card per slot, the coin counter and a way back.
void BuildObjectivesScene();
// Registers the "Objectives" scene builder with its sprites and the claimed coin's template.
void RegisterObjectivesScreen();
// The chest room: the top prize, a grid of kChestRoomChests chests over their prizes, the keys.
void BuildChestRoomScene();
// The daily-reward menu: the week's day cards, the coin counter and the close button.
void BuildDailyRewardScene();
// The daily-reward database asset, the menu's sprites and its flying coin.
void RegisterDailyRewardContent();
// The won ("ResultScreen") or lost ("ResultFail") outcome; "NextButton" pays (or retries) and
// goes on, "MultiplierButton" offers the video that multiplies the coins.
void BuildResultScene(bool won);
// The reveal screen of a gift ("ProgressScreen") with its preview cat.
void BuildRevealScene();

} // namespace pz::content
