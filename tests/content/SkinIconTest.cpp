/*
 * Registers the customization icons, looks up each skin's icon in the sprite sheet and counts its
 * opaque pixels by colour. Skins and materials are matched by index, so both lists must have the
 * same length and order. The pixels near the material's colour must make up more than a quarter of
 * the opaque ones.
 */
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "content/customization/CatalogueItem.h"
#include "content/customization/CustomizationContent.h"
#include "content/screens/ScreenContent.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteLibrary.h"

using namespace pz;

namespace {

// The ordering is what lets a colour be a map key.
struct Rgb {
    int r, g, b;
    auto operator<=>(const Rgb&) const = default;
};

bool Near(const Rgb& pixel, const Color& c) {
    // Bytes are compared with a 0 to 1 channel scaled to 255, give or take 8: a channel of 0.5 is
    // 127.5, so 120 to 135 match.
    const auto close = [](int byte, float channel) { return std::abs(byte - channel * 255.0f) <= 8.0f; };
    return close(pixel.r, c.r) && close(pixel.g, c.g) && close(pixel.b, c.b);
}

} // namespace

// The default skin's icon was a grey cat while the cat is orange: every skin's icon is drawn in
// its own coat's colour, the colour most of its head shows.
TEST(SkinIconTest, EverySkinsIconShowsItsCoatsColour) {
    content::RegisterCustomizationIcons();
    SpriteLibrary sprites;
    const std::vector<content::CatalogueItem> skins = content::SkinItems();
    const auto& materials = content::SkinMaterials();
    ASSERT_EQ(skins.size(), materials.size());
    ASSERT_GT(skins.size(), 1u);
    for (size_t i = 0; i < skins.size(); ++i) {
        SCOPED_TRACE(skins[i].name);
        Vector4 uv;
        ASSERT_TRUE(sprites.Find(skins[i].icon, uv));
        // The opaque pixels of the icon's cell, by colour.
        const int x0 = static_cast<int>(uv.x * static_cast<float>(sprites.Width()));
        std::map<Rgb, int> colours;
        int opaque = 0;
        for (int y = 0; y < SpriteLibrary::kCell; ++y)
            for (int x = x0; x < x0 + SpriteLibrary::kCell; ++x) {
                const uint8_t* px = &sprites.Pixels()[(static_cast<size_t>(y) * sprites.Width() + x) * 4];
                // Half-transparent edge pixels are left out.
                if (px[3] == 255) {
                    ++colours[{px[0], px[1], px[2]}];
                    ++opaque;
                }
            }
        // Without a floor, a nearly empty icon could pass on a handful of pixels.
        ASSERT_GT(opaque, 1000);
        const Color coat = materials[i]->GetColor();
        int coatPixels = 0;
        for (const auto& [rgb, count] : colours)
            if (Near(rgb, coat))
                coatPixels += count;
        EXPECT_GT(coatPixels, opaque / 4) << "the icon does not show the coat's colour (" << coat.r << ", "
                                          << coat.g << ", " << coat.b << ")";
    }
}
