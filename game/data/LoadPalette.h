#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/data/CreatePalette.h"

namespace pz {

class Material;

// Feeds one palette into the shared material of the mesh renderer on the same object, every
// frame. Everything else drawing with that material changes colour too.
class LoadPalette final : public Component {
public:
    Ref<CreatePalette> Palette;

    // The material being written (null until enabled with a renderer) and the last colours.
    const std::shared_ptr<Material>& PaletteMaterial() const { return m_PaletteMaterial; }
    const std::vector<Vector4>& V4() const { return m_V4; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::shared_ptr<Material> m_PaletteMaterial;
    std::vector<Vector4> m_V4;
    bool m_Reported = false; // one log line per fault, not one per frame
};

} // namespace pz
