#include "game/gameplay/PropLayers.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"

namespace pz {

int PropLayers::Objects() {
    if (const int layer = LayerMask::NameToLayer(kObjects); layer >= 0)
        return layer;
    for (int layer = kPreferredObjectsLayer; layer < LayerMask::LayerCount; ++layer) {
        if (!LayerMask::LayerToName(layer).empty())
            continue;
        LayerMask::SetLayerName(layer, kObjects);
        return layer;
    }
    Log::Error(std::string("PropLayers: no free layer for \"") + kObjects +
               "\"; props use the default layer");
    return 0;
}

} // namespace pz
