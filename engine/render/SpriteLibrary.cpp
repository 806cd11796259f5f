/*
 * Rasterises registered shape functions into one horizontal strip of square cells, held as RGBA
 * bytes. Register fills a process-wide list; the constructor copies the names and samples each
 * shape at that moment, so a shape registered or replaced later shows only in a library built
 * afterwards. Find turns a name into the uv rectangle of its cell from its position among the
 * copied names.
 */
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <cmath>

namespace pz {
namespace {

struct Entry {
    std::string name;
    SpriteLibrary::Shape shape;
};

// The function-local static is built on the first call, so registering also works from the static
// initialisers of other translation units.
std::vector<Entry>& Shapes() {
    static std::vector<Entry> s_Shapes;
    return s_Shapes;
}

} // namespace

void SpriteLibrary::Register(std::string name, Shape shape) {
    auto& shapes = Shapes();
    for (Entry& e : shapes)
        if (e.name == name) {
            // Replacing keeps the entry's place in the order, and names stay unique, so Find can
            // stop at its first match.
            e.shape = std::move(shape);
            return;
        }
    shapes.push_back({std::move(name), std::move(shape)});
}

std::vector<std::string> SpriteLibrary::Names() {
    std::vector<std::string> names;
    for (const Entry& e : Shapes())
        names.push_back(e.name);
    return names;
}

SpriteLibrary::SpriteLibrary() {
    const auto& entries = Shapes();
    for (const Entry& e : entries)
        m_Names.push_back(e.name);
    // An empty atlas keeps one blank cell, so its texture is never zero-sized.
    m_Width = kCell * std::max<int>(1, static_cast<int>(entries.size()));
    m_Pixels.assign(static_cast<size_t>(m_Width) * m_Height * 4, 0);
    constexpr int kSub = 4; // supersampling per axis for smooth edges
    for (size_t e = 0; e < entries.size(); ++e)
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                float coverage = 0;
                Vector3 light{0.0f};
                // Only pixels on an edge need supersampling; the rest take their centre sample.
                const Shape& shape = entries[e].shape;
                Sample centre = shape({(x + 0.5f) / kCell, (y + 0.5f) / kCell});
                bool uniform = true;
                // Bit 0 of corner steps x and bit 1 steps y; the first corner that disagrees with
                // the centre ends the loop.
                for (int corner = 0; corner < 4 && uniform; ++corner)
                    uniform = shape({(x + (corner & 1)) / static_cast<float>(kCell),
                                     (y + (corner >> 1)) / static_cast<float>(kCell)})
                                  .inside == centre.inside;
                if (uniform) {
                    // Counts as all 16 subsamples, so both branches feed the same scale into the
                    // divisions below.
                    coverage = centre.inside ? kSub * kSub : 0;
                    light =
                        Vector3(centre.colour.r, centre.colour.g, centre.colour.b) * centre.light * coverage;
                } else {
                    for (int sy = 0; sy < kSub; ++sy)
                        for (int sx = 0; sx < kSub; ++sx) {
                            Sample s =
                                shape({(x + (sx + 0.5f) / kSub) / kCell, (y + (sy + 0.5f) / kSub) / kCell});
                            // Samples outside add no light, so the average below covers the inside
                            // ones only and edges do not darken. With 8 of 16 inside, alpha is 0.5
                            // * 255 = 127.5, stored as 128.
                            if (s.inside) {
                                coverage += 1;
                                light += Vector3(s.colour.r, s.colour.g, s.colour.b) * s.light;
                            }
                        }
                }
                // Uncovered pixels become white with zero alpha, so filtering across an edge mixes
                // in no black.
                const Vector3 l = coverage > 0 ? light / coverage : Vector3(1.0f);
                // Rows are stored bottom-up, matching GL's texture origin.
                uint8_t* px = &m_Pixels[(static_cast<size_t>(y) * m_Width + e * kCell + x) * 4];
                for (int c = 0; c < 3; ++c)
                    px[c] = static_cast<uint8_t>(std::lround(std::clamp(l[c], 0.0f, 1.0f) * 255));
                px[3] = static_cast<uint8_t>(std::lround(coverage / (kSub * kSub) * 255));
            }
}

bool SpriteLibrary::Find(std::string_view name, Vector4& uvRect) const {
    for (size_t e = 0; e < m_Names.size(); ++e)
        if (m_Names[e] == name) {
            // Half a texel inset keeps neighbours from bleeding in under filtering.
            float u0 = (static_cast<float>(e * kCell) + 0.5f) / static_cast<float>(m_Width);
            float u1 = (static_cast<float>((e + 1) * kCell) - 0.5f) / static_cast<float>(m_Width);
            uvRect = {u0, 0.5f / kCell, u1, 1.0f - 0.5f / kCell};
            return true;
        }
    return false;
}

} // namespace pz
