/*
 * Finds shared materials by name in a registered asset. Shared loads the asset and then goes
 * through Get, so callers receive the same instances that Add stored.
 */
#include "game/data/PaletteMaterials.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"

namespace pz {

void PaletteMaterials::Add(std::shared_ptr<Material> material) {
    if (!material)
        return;
    // Taken before the pointer is moved from. It stays the key even if the material is renamed
    // later.
    const std::string name = material->Name();
    m_Materials[name] = std::move(material);
}

std::shared_ptr<Material> PaletteMaterials::Get(const std::string& name) const {
    if (auto it = m_Materials.find(name); it != m_Materials.end())
        return it->second;
    Log::Error("PaletteMaterials: no palette material named '" + name + "'");
    return nullptr;
}

std::shared_ptr<Material> PaletteMaterials::Shared(const std::string& name) {
    const PaletteMaterials* materials = Resources::Load<PaletteMaterials>(ResourcePath);
    return materials ? materials->Get(name) : nullptr;
}

} // namespace pz
