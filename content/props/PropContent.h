#pragma once

#include <string>
#include <vector>

namespace pz {
class AssetSwapper;
class GameObject;
class PropRespawner;
class Transform;
} // namespace pz

namespace pz::content {

// Registers the prop templates ("Mug", "Vase", "Book", "Bottle", "PlantPot", "Glass", "ToyBall",
// "Lamp") and the room templates (RoomContent.h), and names the "Objects" layer. Idempotent.
void RegisterPropContent();

// The prop template names, as the levels spell them.
const std::vector<std::string>& PropTemplateNames();
// The breakable ones: each has a Fracture and an inactive child group "Pieces" of bodies cut
// from its own parts, with convex hull colliders.
const std::vector<std::string>& BreakablePropNames();

// Gives a scene's prop spawner every prop template, the boss templates ("RoboVacuum",
// "Pigeon"), the hoop template ("CasketballHoop") and its timing; missing ones are logged.
void ConfigurePropRespawner(PropRespawner& spawner);
// Gives a scene's asset swapper the templates named "Target", "Barrier", "Coin" and "CoinBag";
// missing ones are logged.
void ConfigureAssetSwapper(AssetSwapper& swapper);
// The table-top trigger volume with its ObjectDetector: it covers x -1.2..1.2, z -0.8..0.8 from
// just below the top (y = 0) to 1.15 above it.
GameObject* CreateDetectionZone(Transform* parent = nullptr);

} // namespace pz::content
