#pragma once

#include <string>
#include <vector>

namespace pz {
class GameObject;
class Transform;
} // namespace pz

namespace pz::content {

// Registers the owner templates ("OwnerAlex", "OwnerSam", "OwnerRobin"), the boss templates
// ("RoboVacuum", "Pigeon") and the boss's hurt effect ("BossHurt"). Idempotent.
void RegisterOwnerContent();

// The owner template names, one per location.
const std::vector<std::string>& OwnerTemplateNames();

// The owner spawner of a game scene: a person-type picker over the owner templates whose own
// transform is where the owner starts, facing along its walk across the back of the room.
GameObject* CreateOwnerSpawner(Transform* parent = nullptr);

} // namespace pz::content
