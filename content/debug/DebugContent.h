#pragma once

namespace pz {
class GameObject;
}

namespace pz::content {

// Builds the development tools of a window run, kept across scene loads: the console's root
// ("DebugConsole", with the console, frame-time chart and overlay follower) and under it the
// cheat panel ("CheatPanel", CheatID "Cheats", hidden at start). Headless runs never build it.
GameObject* SpawnDebugTools();

} // namespace pz::content
