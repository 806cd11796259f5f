#pragma once

#include <string>
#include <vector>

#include "engine/physics/Bounds.h"

namespace pz {
class EnvironmentSpawner;
class Transform;
} // namespace pz

namespace pz::content {

// Registers one room template per location room key ("Room_Kitchen", "Room_LivingRoom",
// "Room_Study"). Each has a child "Shell" (floor tagged "Ground" with its top at y = -0.9, walls
// tagged "Wall" at x = -4, x = +4 and z = -4, ceiling tagged "Ceiling" from y = 3, all boxes)
// and a child "Decor" without colliders. Idempotent; RegisterPropContent calls it.
void RegisterRoomContent();

// Where props may be: the rooms' inside (walls, floor top, ceiling) with half a metre to spare,
// so a prop that leaves through the open camera side, or through a wall or the floor, is out.
Bounds RoomBounds();
// Height of the top of every room's floor.
float RoomFloorTop();

// The room keys, as LocationSettings spells them.
const std::vector<std::string>& RoomKeys();
// The template name of a room key.
std::string RoomTemplateName(const std::string& key);

// Instantiates every room under parent and lists it in the spawner, hidden until the next
// action-phase reset shows the current location's room.
void AddRooms(EnvironmentSpawner& spawner, Transform* parent = nullptr);

} // namespace pz::content
