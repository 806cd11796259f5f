#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace pz {

// A colour palette settings asset: at most MaxColours colours, which palette materials read
// instead of textures.
class CreatePalette : public Asset {
public:
    static constexpr int MaxColours = 16;

    std::vector<Color> colours = std::vector<Color>(MaxColours, Color(0, 0, 0, 0));

    // The colours as (r, g, b, a) vectors, cut to MaxColours and padded with zero vectors up to
    // `size` entries.
    std::vector<Vector4> ToVectors(size_t size) const;
    // More colours than a palette material can take.
    bool IsOversized() const { return colours.size() > static_cast<size_t>(MaxColours); }
};

} // namespace pz
