#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "game/data/PaletteAssociation.h"

namespace pz {

// Every palette association the content offers; a scene's PaletteManager takes its Database
// from here.
class PaletteDatabase : public Asset {
public:
    static constexpr const char* ResourcePath = "PaletteDatabase";

    std::vector<Ref<PaletteAssociation>> Associations;
};

} // namespace pz
