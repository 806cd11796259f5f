#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "game/data/CreatePalette.h"
#include "game/data/PaletteGradientBias.h"

namespace pz {

class Material;

// Binds a palette and its biases to one shared material. Its asset name is its key: locations
// name associations in their `palettes` list.
class PaletteAssociation : public Asset {
public:
    Ref<CreatePalette> Palette;
    Ref<pz::PaletteGradientBias> PaletteGradientBias;
    std::shared_ptr<Material> PaletteMaterial;

    // Palette, biases and material are all set.
    bool IsComplete() const { return Palette && PaletteGradientBias && PaletteMaterial; }
};

} // namespace pz
