#pragma once

#include <vector>

#include "engine/core/Asset.h"

namespace pz {

// Gradient biases handed to a palette material's shader with its palette; how a bias shapes
// the gradient is the shader's business.
class PaletteGradientBias : public Asset {
public:
    static constexpr int BiasCount = 8;

    std::vector<float> biases = std::vector<float>(BiasCount, 1.0f);
};

} // namespace pz
