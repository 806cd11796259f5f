#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace pz {

// The 32 object layers and their names (a project setting shared by every world). Layer 0 is
// "Default" and layer 2 "Ignore Raycast"; the others are unnamed until set.
class LayerMask {
public:
    static constexpr int LayerCount = 32;

    // Index of the named layer, or -1 for an unknown or empty name.
    static int NameToLayer(std::string_view name);
    // Name of the layer, empty when unnamed or out of range.
    static std::string LayerToName(int layer);
    // Names a layer; an empty name clears it. Out-of-range layers are refused with an error.
    static void SetLayerName(int layer, std::string name);
    // Bit mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names> static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
};

} // namespace pz
