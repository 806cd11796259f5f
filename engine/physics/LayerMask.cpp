/*
 * Maps layer names to indices and bit masks through one process-wide table of 32 names.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace pz {
namespace {
std::array<std::string, LayerMask::LayerCount>& Names() {
    // Built on first use, so calls made during static initialisation also find the table ready.
    static std::array<std::string, LayerMask::LayerCount> names = [] {
        std::array<std::string, LayerMask::LayerCount> n;
        n[0] = "Default";
        n[2] = "Ignore Raycast";
        return n;
    }();
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this test an empty name would match the first unnamed layer, initially 1.
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (int i = 0; i < LayerCount; ++i)
        if (names[i] == name)
            return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount)
        return {};
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) {
        Log::Error("LayerMask: layer " + std::to_string(layer) + " is out of range 0-31");
        return;
    }
    Names()[layer] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // "Default" and "Ignore Raycast" give 1 | 4 = 5. The shift is unsigned because layer 31 uses
    // the top bit.
    unsigned mask = 0;
    for (std::string_view name : names)
        if (int layer = NameToLayer(name); layer >= 0)
            mask |= 1u << layer;
    return static_cast<int>(mask);
}

} // namespace pz
