#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/ContentChecker.h"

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

// Where the owner starts (the spawner's place in the game scene), its heading about y (degrees)
// and how far it walks over the whole clock.
inline const Vector3 kOwnerStart{3.6f, -0.9f, 2.4f};
inline constexpr float kOwnerYaw = -90.0f;
inline constexpr float kOwnerWalkDistance = 4.5f;

// The owner's walk across the room, for the content check: the pickups keep off it.
OwnerWalkPath OwnerWalk();

// The owner spawner of a game scene: a person-type picker over the owner templates whose own
// transform is where the owner starts, facing along its walk across the back of the room.
GameObject* CreateOwnerSpawner(Transform* parent = nullptr);

} // namespace pz::content
