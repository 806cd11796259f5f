#pragma once

namespace pz {
class PropRespawner;
class Transform;
} // namespace pz

namespace pz::content {

// Registers the "Loading", "GameUI", "FrontEnd", "ResultScreen", "ResultFail", "ProgressScreen"
// and "Pause" scene builders, replacing any registered before under those names, and lets the
// reward meter open the reveal screen for its gifts.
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
// The won ("ResultScreen") or lost ("ResultFail") outcome; "NextButton" pays (or retries) and
// goes on, "MultiplierButton" offers the video that multiplies the coins.
void BuildResultScene(bool won);
// The reveal screen of a gift ("ProgressScreen") with its preview cat.
void BuildRevealScene();

} // namespace pz::content
