#pragma once

#include "engine/core/Math.h"

namespace pz {
class GameObject;
class Transform;
} // namespace pz

namespace pz::content {

inline constexpr const char* kCatTemplate = "Cat";
inline constexpr const char* kTableClothCatTemplate = "TableClothCat";
inline constexpr const char* kTableTemplate = "Table";
inline constexpr const char* kPawHitEffect = "PawHit";
inline constexpr const char* kPawDragEffect = "PawDust";

// How far the paw reaches at full pad deflection, and the probe's box.
inline constexpr float kPawReach = 1.2f;
inline const Vector3 kPawProbeSize{0.14f, 0.1f, 0.24f};
// Where the cats sit: on the table top near its -x end, facing the +x edge.
inline const Vector3 kCatSeat{-0.95f, 0.0f, 0.0f};

// The two cat templates and the paw's effects.
void RegisterCatTemplates();
// The table: a top spanning x -1.2..1.2, z -0.8..0.8 with its surface at y = 0, on four legs
// down to the floor; every collider is tagged "Table".
void RegisterTableTemplate();

} // namespace pz::content
