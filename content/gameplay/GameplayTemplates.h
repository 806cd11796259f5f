#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial.h"

namespace pz {
class GameObject;
class Transform;
} // namespace pz

namespace pz::content {

inline constexpr const char* kCatTemplate = "Cat";
inline constexpr const char* kTableClothCatTemplate = "TableClothCat";
// The three table variants, one per room; all share the same top and collider layout.
inline constexpr const char* kTableTemplate = "Table";
inline constexpr const char* kTableLivingRoomTemplate = "Table_LivingRoom";
inline constexpr const char* kTableStudyTemplate = "Table_Study";
// The child of each table that draws its cloth and carries the cloth's body.
inline constexpr const char* kTableClothName = "TableCloth";
inline constexpr const char* kPawHitEffect = "PawHit";
inline constexpr const char* kPawDragEffect = "PawDust";

// How far the paw reaches at full pad deflection, and the probe's box.
inline constexpr float kPawReach = 1.2f;
inline const Vector3 kPawProbeSize{0.14f, 0.1f, 0.24f};
// Where the cats sit: on the table top near its -x end, facing the +x edge. The table-cloth cat
// sits there too, on its stool, with the table moved aside.
inline const Vector3 kCatSeat{-0.95f, 0.0f, 0.0f};
// The grip of the cloth and of the props placed on it: they ride the cloth when it is pulled.
inline constexpr PhysicsMaterial kTableClothMaterial{3.0f, 0.0f};

// The two cat templates and the paw's effects.
void RegisterCatTemplates();
// The tables: each a top spanning x -1.2..1.2, z -0.8..0.8 with its surface at y = 0, on four
// legs down to the floor; every collider is tagged "Table". Each has a hidden child "TableCloth"
// (a renderer whose checks scroll along the cloth) holding the cloth's kinematic body.
void RegisterTableTemplate();

} // namespace pz::content
