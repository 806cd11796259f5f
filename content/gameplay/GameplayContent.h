#pragma once

namespace pz::content {

// Registers the cat templates ("Cat", "TableClothCat"), the table ("Table"), the paw's hit
// effects and the "Game" scene builder, overriding any earlier "Game" builder. Call it after
// the other content registrations. Idempotent.
void RegisterGameScene();

// Builds the game scene's objects into the scene being built (the "Game" builder).
void BuildGameScene();

} // namespace pz::content
