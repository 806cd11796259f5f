/*
 * Defines the colours and gradient biases of three locations and registers them as assets that
 * refer to one another. For each location there is a palette, a bias set and an association
 * joining the two with the shared environment material; a database then collects the associations.
 * The builders find their parts by path through Resources, so the path helpers are the link
 * between registering and loading. The location table is static, which lets the builders keep
 * references into it.
 */
#include "content/customization/CatalogueItem.h"
#include "content/customization/CustomizationContent.h"

#include <array>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "game/data/CreatePalette.h"
#include "game/data/PaletteAssociation.h"
#include "game/data/PaletteDatabase.h"
#include "game/data/PaletteGradientBias.h"
#include "game/data/PaletteMaterials.h"

namespace pz::content {

namespace {
// The shared material every room piece and prop that follows the location's palette draws with.
constexpr const char* kEnvironmentMaterial = "Environment";

// Colour slots of a location palette, in the order of its 16 colours.
enum Slot {
    Wall,
    WallTrim,
    Floor,
    FloorAccent,
    Ceiling,
    TableTop,
    TableLegs,
    Cabinet,
    CabinetAccent,
    Window,
    Plant,
    Decor1,
    Decor2,
    Decor3,
    Shade,
    Light,
    SlotCount
};

struct LocationPalette {
    const char* name; // the association's key, as LocationSettings lists it
    // A row with too many colours fails to compile, but one with too few compiles, leaving the
    // remaining slots at the default Color.
    std::array<Color, SlotCount> colours;
    std::array<float, PaletteGradientBias::BiasCount> biases;
};

// Unpacks 0xRRGGBB into fractions of 255 with full alpha: 0xf3e9d2 becomes about 0.953, 0.914,
// 0.824. Bits above the lowest 24 are masked off.
Color Rgb(int hex) {
    return Color(static_cast<float>((hex >> 16) & 0xff) / 255.0f,
                 static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
                 1.0f);
}

const std::vector<LocationPalette>& Palettes() {
    static const std::vector<LocationPalette> palettes = {
        {"KitchenPalette",
         {Rgb(0xf3e9d2), Rgb(0xc9b79c), Rgb(0xd8d2c4), Rgb(0x9c8f7a), Rgb(0xfaf7f0), Rgb(0xb5835a),
          Rgb(0x7a5338), Rgb(0x7fb7be), Rgb(0x4d7c8a), Rgb(0xcfe8ef), Rgb(0x6a994e), Rgb(0xe76f51),
          Rgb(0xf4a261), Rgb(0x2a9d8f), Rgb(0x5b4b3a), Rgb(0xfff4d6)},
         {1, 1, 1, 1, 1, 1, 1, 1}},
        {"LivingRoomPalette",
         {Rgb(0xe8d7f1), Rgb(0xa393bf), Rgb(0x9b7653), Rgb(0x6b4f36), Rgb(0xf7f3fa), Rgb(0x8c5e3c),
          Rgb(0x5a3d28), Rgb(0x5c6f91), Rgb(0x3b4a66), Rgb(0xd6e4f0), Rgb(0x588157), Rgb(0xd62828),
          Rgb(0xfcbf49), Rgb(0x8e7dbe), Rgb(0x3d3047), Rgb(0xffe8c2)},
         {1.2f, 1, 1, 0.9f, 1, 1, 1.1f, 1}},
        {"StudyPalette",
         {Rgb(0x2f4858), Rgb(0x86bbd8), Rgb(0x6f4e37), Rgb(0x4a3426), Rgb(0xe9e4d8), Rgb(0x5e3b23),
          Rgb(0x3b2416), Rgb(0x33658a), Rgb(0xf6ae2d), Rgb(0xbcd4e6), Rgb(0x52796f), Rgb(0xf26419),
          Rgb(0x9bc1bc), Rgb(0xe0c068), Rgb(0x1b2a33), Rgb(0xffe3a3)},
         {0.8f, 1, 1, 1.2f, 1, 1, 1, 0.9f}},
    };
    return palettes;
}

// The three path helpers share the location's name and differ in their folder, which keeps the
// assets of one location apart.
std::string PalettePath(const LocationPalette& p) {
    return std::string("Palettes/") + p.name;
}
std::string BiasPath(const LocationPalette& p) {
    return std::string("PaletteBiases/") + p.name;
}
std::string AssociationPath(const LocationPalette& p) {
    return std::string("PaletteAssociations/") + p.name;
}
} // namespace

void RegisterPaletteContent() {
    Resources::RegisterAsset<PaletteMaterials>(PaletteMaterials::ResourcePath, [] {
        auto materials = std::make_unique<PaletteMaterials>();
        // Uses the same name constant as the associations' lookup below; the two must agree for
        // the associations to get this material.
        materials->Add(std::make_shared<Material>(kEnvironmentMaterial));
        return materials;
    });
    for (const LocationPalette& palette : Palettes()) {
        Resources::RegisterAsset<CreatePalette>(PalettePath(palette), [&palette] {
            auto asset = std::make_unique<CreatePalette>();
            // Copies the fixed-size row into the asset, so editing the asset's colours does not
            // alter the table.
            asset->colours.assign(palette.colours.begin(), palette.colours.end());
            return asset;
        });
        Resources::RegisterAsset<PaletteGradientBias>(BiasPath(palette), [&palette] {
            auto asset = std::make_unique<PaletteGradientBias>();
            asset->biases.assign(palette.biases.begin(), palette.biases.end());
            return asset;
        });
        Resources::RegisterAsset<PaletteAssociation>(AssociationPath(palette), [&palette] {
            auto asset = std::make_unique<PaletteAssociation>();
            // The palette and biases are loaded when the association is built, so both must be
            // registered under this location's name by then.
            asset->Palette = Ref<CreatePalette>(Resources::Load<CreatePalette>(PalettePath(palette)));
            asset->PaletteGradientBias =
                Ref<PaletteGradientBias>(Resources::Load<PaletteGradientBias>(BiasPath(palette)));
            // The same material name is used for every location, so locations differ in colours
            // and biases but not in material.
            asset->PaletteMaterial = PaletteMaterials::Shared(kEnvironmentMaterial);
            return asset;
        });
    }
    Resources::RegisterAsset<PaletteDatabase>(PaletteDatabase::ResourcePath, [] {
        auto database = std::make_unique<PaletteDatabase>();
        // Associations are added in table order, and loading each one in turn loads its palette
        // and biases.
        for (const LocationPalette& palette : Palettes())
            database->Associations.emplace_back(
                Resources::Load<PaletteAssociation>(AssociationPath(palette)));
        return database;
    });
}

} // namespace pz::content
