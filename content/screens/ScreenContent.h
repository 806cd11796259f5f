#pragma once

namespace pz::content {

// Registers the "GameUI", "FrontEnd", "ResultScreen" and "ResultFail" scene builders, replacing
// any registered before under those names.
void RegisterScreenScenes();

// The scene builders themselves (the objects go into the scene being built).
void BuildGameUIScene();
void BuildFrontEndScene();
// The won ("ResultScreen") or lost ("ResultFail") outcome with its "NextButton".
void BuildResultScene(bool won);

} // namespace pz::content
