/*
 * Keeps a list of applied palette associations and writes their colours and biases into their
 * materials every frame. Load reaches the current manager through a static reference and rebuilds
 * the list from Database by name, but touches no material itself; the new colours arrive with the
 * next ApplyPalettes, from Update or a direct call.
 */
#include "game/data/PaletteManager.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace pz {

namespace {
Ref<PaletteManager> s_Instance;
} // namespace

PaletteManager* PaletteManager::Instance() {
    return s_Instance.Get();
}

void PaletteManager::OnCreate() {
    s_Instance = Ref<PaletteManager>(this);
}

void PaletteManager::OnDestroy() {
    // A manager created later may already hold the reference, so an older one must not clear it on
    // its way out.
    if (s_Instance.Get() == this)
        s_Instance.Reset();
}

void PaletteManager::Load(const std::vector<std::string>& palettes) {
    PaletteManager* manager = Instance();
    if (!manager) {
        Log::Error("PaletteManager: no palette manager in the loaded scenes; palettes not loaded.");
        return;
    }
    manager->LoadNamed(palettes);
}

void PaletteManager::LoadNamed(const std::vector<std::string>& palettes) {
    PaletteAssociation.clear();
    for (const std::string& name : palettes) {
        bool found = false;
        // The first match in Database wins and empty slots are passed over. A name listed twice is
        // applied twice.
        for (const Ref<pz::PaletteAssociation>& association : Database) {
            if (association && association->Name() == name) {
                PaletteAssociation.push_back(association);
                found = true;
                break;
            }
        }
        if (!found)
            Log::Error("Unable to find palette preset " + name);
    }
}

void PaletteManager::Update() {
    ApplyPalettes();
}

void PaletteManager::ApplyPalettes() {
    for (const Ref<pz::PaletteAssociation>& association : PaletteAssociation) {
        if (!association || !association->IsComplete()) {
            Log::Error("Palette is missing information in PaletteManager");
            continue;
        }
        const CreatePalette& palette = *association->Palette;
        // insert() runs only for an oversized palette and yields true just the first time, so each
        // palette instance is logged once per manager and not every frame.
        if (palette.IsOversized() && m_ReportedOversized.insert(palette.InstanceId()).second)
            Log::Error("Palette " + palette.Name() + " holds " + std::to_string(palette.colours.size()) +
                       " colours; only the first " + std::to_string(CreatePalette::MaxColours) +
                       " are used.");
        Material& material = *association->PaletteMaterial;
        material.SetVectorArray(Material::kPaletteColors, palette.ToVectors(CreatePalette::MaxColours));
        material.SetFloatArray(Material::kBiases, association->PaletteGradientBias->biases);
    }
}

} // namespace pz
