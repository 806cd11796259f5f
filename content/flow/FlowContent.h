#pragma once

namespace pz::content {

// The boot template, the flow's boot systems and the persistent templates.
void RegisterFlowContent();
// The game's scenes as builders ("Boot", "Loading", "Game", "GameUI", "FrontEnd", ...).
void RegisterScenes();

} // namespace pz::content
