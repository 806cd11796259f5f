#include "content/gameplay/GameplayTemplates.h"

#include "content/props/ModelParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/PropLayers.h"

namespace pz::content {

namespace {
constexpr float kHalfLength = 1.2f; // along x; the +x edge is where props leave
constexpr float kHalfDepth = 0.8f;
constexpr float kTopThickness = 0.08f;
constexpr float kFloorTop = -0.9f;

const PartLook kWood{{0.62f, 0.4f, 0.24f}, 0.35f};
const PartLook kDarkWood{{0.45f, 0.28f, 0.16f}, 0.3f};
const PartLook kRunner{{0.93f, 0.88f, 0.78f}, 0.1f, 1, {0.85f, 0.35f, 0.3f}, 10.0f};

// A solid piece of the table: its drawn box and a matching collider, tagged for the overhang
// rays and the landing checks.
GameObject& Solid(GameObject& table, const char* name, const Vector3& center, const Vector3& size,
                  const PartLook& look) {
    GameObject& part = AddPart(table, name, PartShape::Box, size, look, center);
    part.SetTag(PropLayers::kTable);
    part.AddComponent<BoxCollider>(); // unit box, scaled with the part
    return part;
}

void BuildTable(GameObject& root) {
    Solid(root, "Top", {0, -kTopThickness * 0.5f, 0}, {2 * kHalfLength, kTopThickness, 2 * kHalfDepth},
          kWood);
    const float legHeight = -kTopThickness - kFloorTop;
    for (float x : {-kHalfLength + 0.1f, kHalfLength - 0.1f})
        for (float z : {-kHalfDepth + 0.1f, kHalfDepth - 0.1f})
            Solid(root, "Leg", {x, kFloorTop + legHeight * 0.5f, z}, {0.1f, legHeight, 0.1f}, kDarkWood);
    // An apron under the top edge and a runner on it: looks only, no colliders.
    AddPart(root, "ApronFront", PartShape::Box, {2 * kHalfLength - 0.1f, 0.1f, 0.03f}, kDarkWood,
            {0, -kTopThickness - 0.05f, -kHalfDepth + 0.06f});
    AddPart(root, "ApronBack", PartShape::Box, {2 * kHalfLength - 0.1f, 0.1f, 0.03f}, kDarkWood,
            {0, -kTopThickness - 0.05f, kHalfDepth - 0.06f});
    AddPart(root, "Runner", PartShape::Box, {2 * kHalfLength - 0.5f, 0.004f, 0.5f}, kRunner,
            {0.1f, 0.002f, 0});
}
} // namespace

void RegisterTableTemplate() {
    Resources::RegisterTemplate(kTableTemplate, BuildTable);
}

} // namespace pz::content
