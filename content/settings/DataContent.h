#pragma once

#include <memory>

namespace pz {
class GameSettings;
}

namespace pz::content {

// The game settings with the values an editor would have set.
std::unique_ptr<GameSettings> CreateGameSettings();
// Registers the "GameSettings" asset. Idempotent.
void RegisterDataContent();

} // namespace pz::content
