#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace pz {

class Material;

// The shared materials that palettes colour, by name. Renderers that should follow a
// location's palettes draw with these instances; palette associations write into them.
class PaletteMaterials : public Asset {
public:
    static constexpr const char* ResourcePath = "PaletteMaterials";

    // Adds (or replaces) a material under its own name.
    void Add(std::shared_ptr<Material> material);
    // The material with that name; null after an error line when there is none.
    std::shared_ptr<Material> Get(const std::string& name) const;

    // Get() on the registered asset; null when the asset or the material is missing.
    static std::shared_ptr<Material> Shared(const std::string& name);

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> m_Materials;
};

} // namespace pz
