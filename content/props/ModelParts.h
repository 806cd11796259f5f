#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace pz {
class GameObject;
class Material;
} // namespace pz

namespace pz::content {

// The primitives toy-like models are made of. Box, Sphere, Cylinder and Cone are unit shapes
// scaled to `size` (full extents); a Torus takes its ring radius in size.x and tube radius in
// size.y.
enum class PartShape { Box, Sphere, Cylinder, Cone, Torus };

// How a part is drawn.
struct PartLook {
    Color color;
    float glossiness = 0.3f;
    int pattern = 0; // 0 plain, 1 stripes, 2 checks, 3 dots
    Color patternColor{1, 1, 1, 1};
    float patternScale = 8.0f;
};

// The material of a look, shared by every part drawn with the same look.
std::shared_ptr<Material> PartMaterial(const PartLook& look);

// Adds a child that draws one primitive at a local placement (Euler degrees); no collider.
GameObject& AddPart(GameObject& parent, const char* name, PartShape shape, const Vector3& size,
                    const PartLook& look, const Vector3& position, const Vector3& euler = {0, 0, 0});

// Grounds a built body with a contact shadow: a sphere resting on the bottom of what it draws
// (its active parts so far), as wide as the body's footprint allows and no taller than the body.
void AddContactShadow(GameObject& root, float strength = 0.75f);

} // namespace pz::content
