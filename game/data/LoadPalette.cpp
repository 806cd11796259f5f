/*
 * Copies the colours of one palette into a material's colour array each frame. Enabling looks the
 * material up through the mesh renderer and keeps it; an update then converts the palette and
 * writes the result, or, when either of the two is missing, logs an error once and skips the
 * write.
 */
#include "game/data/LoadPalette.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace pz {

void LoadPalette::OnEnable() {
    const MeshRenderer* renderer = GetComponent<MeshRenderer>();
    m_PaletteMaterial = renderer ? renderer->SharedMaterial() : nullptr;
    // Until the first update V4() holds one zero vector per usable colour, capped at MaxColours,
    // or nothing without a palette.
    m_V4.assign(Palette ? std::min(Palette->colours.size(), static_cast<size_t>(CreatePalette::MaxColours))
                        : 0,
                Vector4(0.0f));
}

void LoadPalette::Update() {
    if (!Palette || !m_PaletteMaterial) {
        if (!m_Reported)
            Log::Error("LoadPalette on " + GetGameObject().Name() +
                       (Palette ? " has no mesh renderer with a material" : " has no palette"));
        m_Reported = true;
        return;
    }
    if (Palette->IsOversized() && !m_Reported) {
        Log::Error("Palette " + Palette->Name() + " holds " + std::to_string(Palette->colours.size()) +
                   " colours; only the first " + std::to_string(CreatePalette::MaxColours) + " are used.");
        m_Reported = true;
    }
    // Sized from the palette each frame, so a palette edited while enabled is never overrun.
    m_V4 = Palette->ToVectors(0);
    m_PaletteMaterial->SetVectorArray(Material::kPaletteColors, m_V4);
}

} // namespace pz
