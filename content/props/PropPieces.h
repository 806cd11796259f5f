#pragma once

#include <string>

#include "engine/physics/PhysicsMaterial.h"

namespace pz {
class GameObject;
} // namespace pz

namespace pz::content {

// How a breakable prop comes apart.
struct PieceSetup {
    float mass = 0.5f;           // of the whole prop, shared out by volume
    PhysicsMaterial material;    // of every piece's collider
    const char* sound = "Break"; // clip of the break
    int cuts = 4;                // random planes through the model: up to 2^cuts pieces
};

// Makes the prop breakable: an inactive group "Pieces" of small bodies cut from the meshes the
// root's child parts draw (so a piece shows the colours of the parts it came from), each with a
// convex hull collider, on the pieces' layer; and a Fracture on the root that shows them. Call
// after the parts are added. The cut is made once per key and shared by every instance.
void AddFracturePieces(GameObject& root, const std::string& key, const PieceSetup& setup);

} // namespace pz::content
