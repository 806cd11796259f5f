#pragma once

namespace pz::content {

// Registers the game's sound set with the engine's clip library: the names and what they sound
// like are listed in content/audio/README.md. Each clip is made when first played. Idempotent.
void RegisterGameSounds();

} // namespace pz::content
