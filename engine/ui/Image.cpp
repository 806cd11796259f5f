/*
 * Bounds the fill amount, testing for finiteness first because clamp passes NaN through.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace pz {

void Image::SetFillAmount(float amount) {
    if (!std::isfinite(amount))
        return;
    m_FillAmount = std::clamp(amount, 0.0f, 1.0f);
}

} // namespace pz
