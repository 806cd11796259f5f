/*
 * Holds the table of cat skins and turns it into two parallel lists: catalogue entries for the
 * menu and materials for the model. Both walk the same table in the same order, so entry n
 * describes material n, and a skin's position in the table is its index. Display names also supply
 * the icon and material names, with spaces removed. The table and the materials are built on first
 * use and then kept, while the catalogue entries are made afresh on each call.
 */
#include "content/customization/CatalogueItem.h"
#include "content/customization/CustomizationContent.h"

#include <array>

#include "engine/render/Material.h"

namespace pz::content {

namespace {
// A skin is a coat colour plus a four-colour gradient (belly to back) that the palette shader
// spreads over the model; the biases shape the bands, which is how stripes and spots appear.
struct Skin {
    // Shown to the player and also the source of the icon and material names, so renaming a skin
    // changes which icon is looked up.
    const char* name;
    const char* context;
    // The base colour given to the Material constructor. In each row it repeats one of the four
    // gradient colours.
    Color coat;
    std::array<Color, 4> gradient;
    std::array<float, 8> biases;
};

// Equal weights, so no band is favoured over another.
constexpr std::array<float, 8> kSmooth{1, 1, 1, 1, 1, 1, 1, 1};
// Neighbours alternate between 0.4 and 2.5, a wide swing that sets adjacent bands sharply apart.
constexpr std::array<float, 8> kStriped{0.4f, 2.5f, 0.4f, 2.5f, 0.4f, 2.5f, 0.4f, 2.5f};
// Also alternates, but over a narrower range, and the fifth value breaks the regular pattern.
constexpr std::array<float, 8> kSpotted{1.8f, 0.6f, 1.8f, 0.6f, 1.2f, 0.6f, 1.8f, 0.6f};
// Values change in pairs, which makes broader areas than the one-by-one alternation of kStriped.
constexpr std::array<float, 8> kPatched{2.0f, 2.0f, 0.5f, 0.5f, 2.0f, 2.0f, 0.5f, 0.5f};

// The first nine rows fill page 0 of the skin tab and the last six fill page 1, by the counts in
// CustomizationPages.cpp. Inserting a row shifts the index of every later skin and can push one
// across the page boundary.
const std::vector<Skin>& Skins() {
    static const std::vector<Skin> skins = {
        // Sold for coins.
        {"Ginger",
         "The classic orange cat",
         {0.93f, 0.55f, 0.22f},
         {{{1.0f, 0.9f, 0.75f}, {0.93f, 0.55f, 0.22f}, {0.8f, 0.4f, 0.12f}, {0.6f, 0.28f, 0.08f}}},
         kStriped},
        {"Tuxedo",
         "Dressed for the occasion",
         {0.08f, 0.08f, 0.1f},
         {{{0.98f, 0.98f, 0.98f}, {0.08f, 0.08f, 0.1f}, {0.08f, 0.08f, 0.1f}, {0.15f, 0.15f, 0.18f}}},
         kPatched},
        {"Siamese",
         "Cream coat, dark points",
         {0.95f, 0.88f, 0.76f},
         {{{0.98f, 0.95f, 0.88f}, {0.95f, 0.88f, 0.76f}, {0.55f, 0.42f, 0.32f}, {0.3f, 0.22f, 0.18f}}},
         kSmooth},
        {"Grey Tabby",
         "Stripes in every shade of grey",
         {0.55f, 0.56f, 0.58f},
         {{{0.85f, 0.85f, 0.85f}, {0.55f, 0.56f, 0.58f}, {0.35f, 0.35f, 0.37f}, {0.2f, 0.2f, 0.22f}}},
         kStriped},
        {"Snowball",
         "White as fresh snow",
         {0.97f, 0.97f, 0.99f},
         {{{1.0f, 1.0f, 1.0f}, {0.97f, 0.97f, 0.99f}, {0.9f, 0.92f, 0.96f}, {0.85f, 0.87f, 0.93f}}},
         kSmooth},
        {"Midnight",
         "A shadow with whiskers",
         {0.1f, 0.1f, 0.14f},
         {{{0.2f, 0.2f, 0.26f}, {0.1f, 0.1f, 0.14f}, {0.06f, 0.06f, 0.09f}, {0.03f, 0.03f, 0.05f}}},
         kSmooth},
        {"Calico",
         "Patches of orange, black and white",
         {0.98f, 0.96f, 0.92f},
         {{{0.98f, 0.96f, 0.92f}, {0.93f, 0.55f, 0.22f}, {0.12f, 0.1f, 0.1f}, {0.98f, 0.96f, 0.92f}}},
         kPatched},
        {"Cream",
         "Soft as a cushion",
         {0.96f, 0.86f, 0.68f},
         {{{1.0f, 0.95f, 0.86f}, {0.96f, 0.86f, 0.68f}, {0.88f, 0.74f, 0.55f}, {0.8f, 0.66f, 0.48f}}},
         kStriped},
        {"Tortoiseshell",
         "Every colour of autumn",
         {0.35f, 0.22f, 0.14f},
         {{{0.8f, 0.5f, 0.25f}, {0.35f, 0.22f, 0.14f}, {0.15f, 0.1f, 0.08f}, {0.7f, 0.4f, 0.18f}}},
         kSpotted},
        // Rewards only.
        {"Tiger",
         "Fierce, but still purrs",
         {1.0f, 0.5f, 0.05f},
         {{{1.0f, 0.95f, 0.85f}, {1.0f, 0.5f, 0.05f}, {0.05f, 0.04f, 0.04f}, {1.0f, 0.5f, 0.05f}}},
         kStriped},
        {"Leopard",
         "Spots that never change",
         {0.9f, 0.72f, 0.38f},
         {{{0.98f, 0.92f, 0.78f}, {0.9f, 0.72f, 0.38f}, {0.25f, 0.16f, 0.08f}, {0.9f, 0.72f, 0.38f}}},
         kSpotted},
        {"Galaxy",
         "Fur full of stars",
         {0.2f, 0.1f, 0.45f},
         {{{0.45f, 0.3f, 0.9f}, {0.2f, 0.1f, 0.45f}, {0.9f, 0.4f, 0.85f}, {0.05f, 0.05f, 0.2f}}},
         kSpotted},
        {"Golden",
         "Worth every coin",
         {1.0f, 0.82f, 0.25f},
         {{{1.0f, 0.95f, 0.6f}, {1.0f, 0.82f, 0.25f}, {0.85f, 0.62f, 0.1f}, {0.65f, 0.45f, 0.05f}}},
         kSmooth},
        {"Zebra",
         "Lost its way from the savanna",
         {0.97f, 0.97f, 0.97f},
         {{{0.97f, 0.97f, 0.97f}, {0.05f, 0.05f, 0.05f}, {0.97f, 0.97f, 0.97f}, {0.05f, 0.05f, 0.05f}}},
         kStriped},
        {"Rainbow",
         "All the colours at once",
         {0.95f, 0.3f, 0.45f},
         {{{0.95f, 0.3f, 0.45f}, {1.0f, 0.8f, 0.2f}, {0.3f, 0.85f, 0.5f}, {0.3f, 0.5f, 0.95f}}},
         kPatched},
    };
    return skins;
}

// Joins a prefix and a display name, leaving out spaces: "Icon_Skin_" and "Grey Tabby" give
// "Icon_Skin_GreyTabby". Two names that differ only in spaces would collide.
std::string Icon(const char* prefix, const std::string& name) {
    std::string icon = prefix;
    for (char c : name)
        if (c != ' ')
            icon += c;
    return icon;
}
} // namespace

std::vector<CatalogueItem> SkinItems() {
    std::vector<CatalogueItem> items;
    for (const Skin& skin : Skins())
        items.push_back({skin.name, skin.context, Icon("Icon_Skin_", skin.name)});
    return items;
}

// The lambda runs once, on the first call, and later calls return the same list. Since callers
// receive shared pointers, changing a material's properties affects everything that draws with it.
const std::vector<std::shared_ptr<Material>>& SkinMaterials() {
    static const std::vector<std::shared_ptr<Material>> materials = [] {
        std::vector<std::shared_ptr<Material>> out;
        for (const Skin& skin : Skins()) {
            auto material = std::make_shared<Material>(Icon("Skin_", skin.name), skin.coat);
            // The palette is passed as vectors, so each colour is repacked with its alpha as the
            // fourth component, keeping the gradient order from belly to back.
            std::vector<Vector4> colours;
            for (const Color& c : skin.gradient)
                colours.emplace_back(c.r, c.g, c.b, c.a);
            material->SetVectorArray(Material::kPaletteColors, std::move(colours));
            material->SetFloatArray(Material::kBiases,
                                    std::vector<float>(skin.biases.begin(), skin.biases.end()));
            out.push_back(std::move(material));
        }
        return out;
    }();
    return materials;
}

} // namespace pz::content
