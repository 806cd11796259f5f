#pragma once

namespace pz::content {

// Registers the game's UI sprites with the engine's sprite atlas: "circle", "star", "coin",
// "key" and "hand", white shapes with their shading in the brightness. Idempotent.
void RegisterGameSprites();

} // namespace pz::content
