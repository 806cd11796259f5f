/*
 * Rasterises a list of shape functions on the CPU into one horizontal strip of square cells and
 * turns names into uv rectangles of that strip. The list is shared by the whole process:
 * registration appends to it, the constructor draws it and lookups search it, so a shape's
 * position in the list is also its cell in the atlas. A shape must be in the list before the
 * constructor runs to get a cell, and entries must not be reordered or removed while an atlas is
 * in use.
 */
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace pz {
namespace {
constexpr float kPi = 3.14159265358979f;

using Sample = SpriteLibrary::Sample;
using Shape = SpriteLibrary::Shape;

// Signed distance to a rounded box: negative inside, zero on the outline. half is the full half
// extent with the rounding included, so a larger radius does not grow the box.
float Box(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    Vector2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Folds the point into one of five equal sectors, mirrors it, and tests it against a single edge.
// Subtracting a quarter turn makes one tip point up.
bool InStar(Vector2 p, float outer, float inner) {
    Vector2 d = p - Vector2(0.5f);
    float angle = std::atan2(d.y, d.x) - kPi / 2;
    float sector = 2 * kPi / 5;
    // fmod keeps the sign of its input, so a sector is added and fmod taken again. In degrees,
    // -100 becomes -64, then 8, then -28, which is within the -36 to 36 range of a sector.
    float a = std::fmod(std::fmod(angle + sector / 2, sector) + sector, sector) - sector / 2;
    // The edge between an outer tip (a = 0) and the inner corner (a = sector/2), in polar form.
    Vector2 tip{outer, 0}, corner{inner * std::cos(sector / 2), inner * std::sin(sector / 2)};
    Vector2 q{glm::length(d) * std::cos(std::abs(a)), glm::length(d) * std::sin(std::abs(a))};
    Vector2 e = corner - tip;
    // The cross product's sign tells the side of the edge; the star's centre gives a negative
    // value, so negative or zero is inside.
    return (q.x - tip.x) * e.y - (q.y - tip.y) * e.x <= 0;
}

Sample Circle(Vector2 p) {
    return {glm::length(p - Vector2(0.5f)) <= 0.47f, 1.0f};
}

Sample Star(Vector2 p) {
    Sample s{InStar(p, 0.48f, 0.21f), 1.0f};
    if (s.inside && !InStar(p, 0.40f, 0.17f))
        s.light = 0.8f;
    return s;
}

Sample Coin(Vector2 p) {
    float r = glm::length(p - Vector2(0.5f));
    Sample s{r <= 0.47f, 1.0f};
    // Points beyond the coin's radius get this brightness too, which has no effect because the
    // atlas only sums the light of covered samples.
    if (r > 0.40f)
        s.light = 0.78f; // rim
    else if (r > 0.31f && r < 0.35f)
        s.light = 0.85f; // embossed ring
    else if (InStar(p, 0.22f, 0.10f))
        s.light = 0.88f; // stamp
    return s;
}

Sample Key(Vector2 p) {
    float headR = glm::length(p - Vector2(0.27f, 0.5f));
    bool head = headR <= 0.2f && headR >= 0.09f;
    bool shaft = Box(p, {0.6f, 0.5f}, {0.3f, 0.05f}, 0.02f) <= 0;
    // Both teeth reach up to y 0.48, past the shaft's lower edge at 0.45, so no gap shows between
    // them.
    bool teeth = Box(p, {0.78f, 0.4f}, {0.035f, 0.08f}, 0.01f) <= 0 ||
                 Box(p, {0.88f, 0.42f}, {0.03f, 0.06f}, 0.01f) <= 0;
    Sample s{head || shaft || teeth, 1.0f};
    if (head && headR > 0.16f)
        s.light = 0.85f;
    return s;
}

Sample Hand(Vector2 p) {
    // A pointing hand: palm, raised index finger, folded fingers and thumb; a cuff below.
    bool palm = Box(p, {0.52f, 0.36f}, {0.2f, 0.16f}, 0.08f) <= 0;
    bool finger = Box(p, {0.44f, 0.62f}, {0.06f, 0.22f}, 0.06f) <= 0;
    bool knuckles = Box(p, {0.58f, 0.50f}, {0.13f, 0.06f}, 0.05f) <= 0;
    bool thumb = Box(p, {0.29f, 0.40f}, {0.07f, 0.12f}, 0.06f) <= 0;
    bool cuff = Box(p, {0.52f, 0.13f}, {0.17f, 0.06f}, 0.02f) <= 0;
    Sample s{palm || finger || knuckles || thumb || cuff, 1.0f};
    if (cuff && !palm)
        s.light = 0.75f;
    return s;
}

struct Entry {
    std::string name;
    Shape shape;
};
// A function-local static is built on first use, so registering from another file's static
// initialiser finds the list ready.
std::vector<Entry>& Entries() {
    static std::vector<Entry> s_Entries{
        {"circle", Circle}, {"star", Star}, {"coin", Coin}, {"key", Key}, {"hand", Hand}};
    return s_Entries;
}
} // namespace

void SpriteLibrary::RegisterShape(std::string name, Shape shape) {
    std::vector<Entry>& entries = Entries();
    for (const Entry& e : entries)
        if (e.name == name)
            return;
    // An empty function is dropped here because the constructor calls each entry without a check.
    if (shape)
        entries.push_back({std::move(name), std::move(shape)});
}

SpriteLibrary::SpriteLibrary() {
    const auto& entries = Entries();
    m_Width = kCell * static_cast<int>(entries.size());
    m_Pixels.assign(static_cast<size_t>(m_Width) * m_Height * 4, 0);
    constexpr int kSub = 4; // supersampling per axis for smooth edges
    for (size_t e = 0; e < entries.size(); ++e)
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                float coverage = 0, light = 0;
                // Only pixels on an edge need supersampling; the rest take their centre sample.
                const Shape& shape = entries[e].shape;
                Sample centre = shape({(x + 0.5f) / kCell, (y + 0.5f) / kCell});
                bool uniform = true;
                // Compares coverage only, so a change of brightness inside a fully covered pixel
                // takes the centre's value without smoothing.
                for (int corner = 0; corner < 4 && uniform; ++corner)
                    uniform = shape({(x + (corner & 1)) / static_cast<float>(kCell),
                                     (y + (corner >> 1)) / static_cast<float>(kCell)})
                                  .inside == centre.inside;
                if (uniform) {
                    coverage = centre.inside ? kSub * kSub : 0;
                    light = centre.light * coverage;
                } else {
                    for (int sy = 0; sy < kSub; ++sy)
                        for (int sx = 0; sx < kSub; ++sx) {
                            Sample s =
                                shape({(x + (sx + 0.5f) / kSub) / kCell, (y + (sy + 0.5f) / kSub) / kCell});
                            if (s.inside) {
                                coverage += 1;
                                light += s.light;
                            }
                        }
                }
                // Averages over covered samples only, so edges fade in alpha without darkening: 8
                // of 16 samples at light 0.8 give colour 204 and alpha 128. Empty pixels are white
                // for the same reason under linear filtering.
                float l = coverage > 0 ? light / coverage : 1.0f;
                // Rows are stored bottom-up, matching GL's texture origin.
                uint8_t* px = &m_Pixels[(static_cast<size_t>(y) * m_Width + e * kCell + x) * 4];
                px[0] = px[1] = px[2] = static_cast<uint8_t>(std::lround(l * 255));
                px[3] = static_cast<uint8_t>(std::lround(coverage / (kSub * kSub) * 255));
            }
}

// With the five built-ins the atlas is 640 wide, so "star" in cell 1 runs from 128.5/640 to
// 255.5/640. uvRect is left untouched when the name is not found.
bool SpriteLibrary::Find(std::string_view name, Vector4& uvRect) const {
    const auto& entries = Entries();
    for (size_t e = 0; e < entries.size(); ++e)
        if (entries[e].name == name) {
            // Half a texel inset keeps neighbours from bleeding in under filtering.
            float u0 = (static_cast<float>(e * kCell) + 0.5f) / static_cast<float>(m_Width);
            float u1 = (static_cast<float>((e + 1) * kCell) - 0.5f) / static_cast<float>(m_Width);
            uvRect = {u0, 0.5f / kCell, u1, 1.0f - 0.5f / kCell};
            return true;
        }
    return false;
}

} // namespace pz
