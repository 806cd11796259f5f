/*
 * Converts palette colours to vectors, leaving the entries beyond the colours at zero.
 */
#include "game/data/CreatePalette.h"

#include <algorithm>

namespace pz {

std::vector<Vector4> CreatePalette::ToVectors(size_t size) const {
    const size_t used = std::min(colours.size(), static_cast<size_t>(MaxColours));
    // A small size does not cut: 20 colours and a size of 4 give 16 entries.
    std::vector<Vector4> out(std::max(size, used), Vector4(0.0f));
    for (size_t i = 0; i < used; ++i)
        out[i] = Vector4(colours[i].r, colours[i].g, colours[i].b, colours[i].a);
    return out;
}

} // namespace pz
