/*
 * Finds the layers that props, pieces, fixtures and the table use by name, and names free ones on
 * first use. Each lookup first makes sure the earlier layers have their places, so the numbers do
 * not depend on which is asked for first.
 */
#include "game/gameplay/PropLayers.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace pz {

namespace {
int NamedLayer(const char* name, int preferred) {
    if (const int layer = LayerMask::NameToLayer(name); layer >= 0)
        return layer;
    // Searches upwards only: if 8 already has another name, 9 is tried next, and layers below the
    // preferred one are left alone.
    for (int layer = preferred; layer < LayerMask::LayerCount; ++layer) {
        if (!LayerMask::LayerToName(layer).empty())
            continue;
        LayerMask::SetLayerName(layer, name);
        return layer;
    }
    Log::Error(std::string("PropLayers: no free layer for \"") + name + "\"; it uses the default layer");
    return 0;
}
} // namespace

int PropLayers::Objects() {
    return NamedLayer(kObjects, kPreferredObjectsLayer);
}

int PropLayers::Pieces() {
    // If 8 is taken, "Objects" gets 9 and "Pieces" 10; without this call "Pieces" could claim 9
    // first.
    Objects(); // "Objects" keeps its preferred place
    return NamedLayer(kPieces, kPreferredObjectsLayer + 1);
}

int PropLayers::Fixtures() {
    Pieces(); // "Objects" and "Pieces" keep their places
    return NamedLayer(kFixtures, kPreferredObjectsLayer + 2);
}

int PropLayers::Table() {
    Fixtures(); // the earlier layers keep their places
    return NamedLayer(kTableLayer, kPreferredObjectsLayer + 3);
}

void PropLayers::MarkTable(GameObject& part) {
    part.SetTag(kTable);
    part.SetLayer(Table());
}

void PropLayers::SeparateFixtures() {
    if (!PhysicsWorld::Current())
        return;
    const int fixtures = Fixtures();
    // 0 is the fallback when no layer was free; separating it would cut everything on the default
    // layer off from the triggers.
    if (fixtures != 0 && !Physics::GetIgnoreLayerCollision(fixtures, Physics::IgnoreRaycastLayer))
        Physics::IgnoreLayerCollision(fixtures, Physics::IgnoreRaycastLayer);
}

void PropLayers::SeparatePieces() {
    const int pieces = Pieces();
    if (pieces != 0 && !Physics::GetIgnoreLayerCollision(pieces, Physics::IgnoreRaycastLayer))
        Physics::IgnoreLayerCollision(pieces, Physics::IgnoreRaycastLayer);
}

} // namespace pz
