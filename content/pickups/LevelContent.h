#pragma once

namespace pz {
class GameObject;
class LevelManager;
} // namespace pz

namespace pz::content {

// Registers what the level manager puts on the table: the pickups (PickupContent.h), the
// owners and the bosses (content/owners/OwnerContent.h), the hoops and barriers
// (content/modes/ModeContent.h). Idempotent.
void RegisterLevelContent();

// Adds the level manager to a game scene that is being built, under gameRoot: its own object,
// the table's key ("Key") and, when the scene has none, the owner spawner. It wires the scene's
// prop spawner, owner spawner, detection zone and cats, found anywhere in gameRoot's scene (the
// cat whose object name mentions "cloth" serves table-cloth levels). Call it last in the
// scene's builder; what it cannot find is logged and left empty.
LevelManager* AddLevelManager(GameObject& gameRoot);

} // namespace pz::content
