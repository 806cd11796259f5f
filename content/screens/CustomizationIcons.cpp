/*
 * Answers, point by point, what an icon looks like: each drawing function takes a position in a
 * cell that runs from 0 to 1 with y upwards and returns a Sample saying whether the point is
 * covered, how light it is and, for skins, its colour. The shape tests combine into heads, hats,
 * notes and glyphs. RegisterCustomizationIcons walks the catalogue's skins, hats and dances and
 * hands SpriteLibrary one function per icon. Colours, hat kind and dance number are captured by
 * value, so no function depends on the loop that made it.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/customization/CatalogueItem.h"
#include "content/customization/CustomizationContent.h"
#include "content/screens/ScreenContent.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteLibrary.h"

// The icons of the customization items and the menu's glyphs, drawn as shapes: skins are cat
// heads in the coat's own colours with the coat's pattern, hats are silhouettes over a faint
// head, dances are notes with one spark per dance.
namespace pz::content {
namespace {

using Sample = SpriteLibrary::Sample;

// Signed distance to a box with rounded corners: negative inside, zero on the edge, positive
// outside, so callers test for <= 0. `half` already includes the radius: {0.14, 0.17} around {0.5,
// 0.68} covers x 0.36 to 0.64 and y 0.51 to 0.85, and a radius only trims the corners.
float Box(Vector2 p, Vector2 centre, Vector2 half, float radius = 0.0f) {
    Vector2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

bool InCircle(Vector2 p, Vector2 centre, float radius) {
    return glm::length(p - centre) <= radius;
}

// Inside the triangle a, b, c (either winding).
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const auto side = [](Vector2 p1, Vector2 p2, Vector2 p3) {
        return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
    };
    // The sign of each value tells which side of an edge the point is on. Mixed signs mean
    // outside; zero counts as neither sign, so points on an edge belong to the triangle.
    const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// A cat's head centred at `centre`, `scale` 1 filling most of the cell.
bool InHead(Vector2 p, Vector2 centre, float scale) {
    // The point is moved into the head's own frame, so the shape's numbers stay the same at any
    // size: at scale 1.25 the 0.30 radius covers 0.375 of the cell. A scale of zero would divide
    // by zero.
    const Vector2 q = (p - centre) / scale;
    return InCircle(q, {0, 0}, 0.30f) || InTriangle(q, {-0.30f, 0.08f}, {-0.22f, 0.40f}, {-0.04f, 0.26f}) ||
           InTriangle(q, {0.30f, 0.08f}, {0.22f, 0.40f}, {0.04f, 0.26f});
}

bool InEyes(Vector2 p, Vector2 centre, float scale) {
    // Same frame as InHead, so the eyes sit right on the face only when both get the same centre
    // and scale.
    const Vector2 q = (p - centre) / scale;
    return InCircle(q, {-0.11f, 0.03f}, 0.045f) || InCircle(q, {0.11f, 0.03f}, 0.045f);
}

enum class Coat { Plain, Striped, Spotted, Patched, Points };

// A skin's colours as its icon shows them: the coat, and the markings in the colour of the coat's
// bands that stands out most from it.
struct SkinColours {
    Color coat;
    Color mark;
};

float Lightness(const Color& c) {
    // The weights add up to 1, so white gives 1; the clamp holds brighter colours to the same
    // range.
    return std::clamp(0.3f * c.r + 0.59f * c.g + 0.11f * c.b, 0.0f, 1.0f);
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// Paints in layers, each overwriting the one before: coat or marking, then the rim, then the eyes.
// The rim is what lies in the 1.25 head but outside the 1.15 one.
Sample SkinIcon(Vector2 p, const SkinColours& colours, Coat coat) {
    const Vector2 centre{0.5f, 0.42f};
    Sample s{InHead(p, centre, 1.25f), 1.0f};
    if (!s.inside)
        return s;
    bool marked = false;
    switch (coat) {
    case Coat::Striped:
        // The sine repeats every 2 pi / 40, about 0.157 of the cell's height. Adding the distance
        // from the middle line makes each stripe sink towards both sides alike.
        marked = std::sin((p.y + 0.3f * std::abs(p.x - 0.5f)) * 40.0f) > 0.35f;
        break;
    case Coat::Spotted: {
        // fract cuts the cell into 5 by 5 squares with a dot in the middle of each, of radius 0.22
        // / 5 = 0.044 in icon units.
        const Vector2 cell = glm::fract(p * 5.0f) - Vector2(0.5f);
        marked = glm::length(cell) < 0.22f;
        break;
    }
    case Coat::Patched:
        // True when both tests agree, which marks the upper left and lower right quarters and
        // leaves the other two in the coat's colour.
        marked = (p.x < 0.5f) == (p.y > 0.45f);
        break;
    case Coat::Points:
        marked = p.y > 0.68f || InCircle(p, {0.5f, 0.32f}, 0.12f);
        break;
    case Coat::Plain:
        break;
    }
    s.colour = marked ? colours.mark : colours.coat;
    // Judged by the coat alone, even where a marking surrounds the eyes.
    const bool dark = Lightness(colours.coat) < 0.5f;
    if (!InHead(p, centre, 1.15f))
        s.colour = Mix(colours.coat, {1.0f, 1.0f, 1.0f}, 0.7f); // a bright rim keeps dark coats visible
    if (InEyes(p, centre, 1.25f))
        s.colour = dark ? Color{0.95f, 0.95f, 0.9f} : Color{0.12f, 0.1f, 0.08f};
    return s;
}

// The hats, by the end of their template name.
Sample HatIcon(Vector2 p, const std::string& kind) {
    // The hat is tested first and hides the head where they overlap. A kind that matches no branch
    // leaves just the faint head.
    const Vector2 head{0.5f, 0.34f};
    bool hat = false;
    float hatLight = 1.0f;
    if (kind == "Cap") {
        hat =
            (InCircle(p, {0.5f, 0.52f}, 0.2f) && p.y > 0.52f) || Box(p, {0.62f, 0.53f}, {0.22f, 0.03f}) <= 0;
    } else if (kind == "Beanie") {
        hat = (InCircle(p, {0.5f, 0.5f}, 0.22f) && p.y > 0.5f) || InCircle(p, {0.5f, 0.76f}, 0.06f) ||
              Box(p, {0.5f, 0.52f}, {0.23f, 0.04f}, 0.02f) <= 0;
    } else if (kind == "Party") {
        hat = InTriangle(p, {0.34f, 0.5f}, {0.66f, 0.5f}, {0.5f, 0.92f});
        // Bands 0.1 high that alternate: y from 0.6 to 0.7 gives 6 to 7, remainder 0 to 1, and is
        // dimmed, while 0.5 to 0.6 stays bright.
        if (hat && std::fmod(p.y * 10.0f, 2.0f) < 1.0f)
            hatLight = 0.7f;
    } else if (kind == "TopHat") {
        hat = Box(p, {0.5f, 0.68f}, {0.14f, 0.17f}) <= 0 || Box(p, {0.5f, 0.52f}, {0.25f, 0.03f}) <= 0;
        // The band lies wholly within the crown's box, so it can dim the light without asking
        // whether `hat` is set.
        if (Box(p, {0.5f, 0.57f}, {0.14f, 0.03f}) <= 0)
            hatLight = 0.6f;
    } else if (kind == "Cowboy") {
        hat = Box(p, {0.5f, 0.64f}, {0.14f, 0.11f}, 0.06f) <= 0 ||
              Box(p, {0.5f, 0.54f}, {0.34f, 0.035f}, 0.03f) <= 0;
    } else if (kind == "Chef") {
        hat = InCircle(p, {0.4f, 0.74f}, 0.12f) || InCircle(p, {0.6f, 0.74f}, 0.12f) ||
              InCircle(p, {0.5f, 0.8f}, 0.12f) || Box(p, {0.5f, 0.6f}, {0.15f, 0.09f}) <= 0;
    } else if (kind == "Witch" || kind == "Wizard") {
        hat = InTriangle(p, {0.36f, 0.55f}, {0.64f, 0.55f}, {kind == "Witch" ? 0.66f : 0.5f, 0.95f}) ||
              Box(p, {0.5f, 0.54f}, {0.3f, 0.03f}, 0.02f) <= 0;
        if (kind == "Wizard" && (InCircle(p, {0.47f, 0.7f}, 0.03f) || InCircle(p, {0.54f, 0.62f}, 0.025f)))
            hatLight = 0.55f;
    } else if (kind == "Bow") {
        hat = InTriangle(p, {0.5f, 0.62f}, {0.28f, 0.74f}, {0.28f, 0.5f}) ||
              InTriangle(p, {0.5f, 0.62f}, {0.72f, 0.74f}, {0.72f, 0.5f}) ||
              InCircle(p, {0.5f, 0.62f}, 0.05f);
    } else if (kind == "Crown") {
        hat = Box(p, {0.5f, 0.56f}, {0.2f, 0.06f}) <= 0 ||
              InTriangle(p, {0.3f, 0.6f}, {0.38f, 0.6f}, {0.3f, 0.8f}) ||
              InTriangle(p, {0.44f, 0.6f}, {0.56f, 0.6f}, {0.5f, 0.84f}) ||
              InTriangle(p, {0.62f, 0.6f}, {0.7f, 0.6f}, {0.7f, 0.8f});
    } else if (kind == "Halo") {
        // Dividing y by 0.35 flattens the ring: its outer edge reaches 0.22 sideways but only
        // 0.077 up and down.
        const Vector2 q = (p - Vector2(0.5f, 0.8f)) / Vector2(1.0f, 0.35f);
        const float r = glm::length(q);
        hat = r < 0.22f && r > 0.15f;
    } else if (kind == "Viking") {
        hat = (InCircle(p, {0.5f, 0.52f}, 0.2f) && p.y > 0.52f) ||
              InTriangle(p, {0.3f, 0.56f}, {0.22f, 0.82f}, {0.36f, 0.62f}) ||
              InTriangle(p, {0.7f, 0.56f}, {0.78f, 0.82f}, {0.64f, 0.62f});
    } else if (kind == "Propeller") {
        hat = (InCircle(p, {0.5f, 0.52f}, 0.2f) && p.y > 0.52f) ||
              Box(p, {0.5f, 0.76f}, {0.02f, 0.05f}) <= 0 ||
              Box(p, {0.5f, 0.82f}, {0.22f, 0.025f}, 0.02f) <= 0;
    } else if (kind == "Pirate") {
        hat = (InCircle(p, {0.5f, 0.46f}, 0.3f) && p.y > 0.55f && p.y < 0.74f) ||
              Box(p, {0.5f, 0.56f}, {0.3f, 0.03f}) <= 0;
        if (InCircle(p, {0.5f, 0.64f}, 0.04f))
            hatLight = 0.5f;
    }
    if (hat)
        return {true, hatLight};
    return {InHead(p, head, 0.95f), 0.32f};
}

Sample DanceIcon(Vector2 p, int index) {
    // A quaver: a note head, its stem and its flag; then one spark per dance around it.
    const Vector2 q = (p - Vector2(0.42f, 0.3f)) / Vector2(1.0f, 0.75f);
    const bool headPart = glm::length(q) < 0.11f;
    const bool stem = Box(p, {0.52f, 0.56f}, {0.025f, 0.26f}) <= 0;
    const bool flag = InTriangle(p, {0.52f, 0.82f}, {0.52f, 0.66f}, {0.72f, 0.6f});
    if (headPart || stem || flag)
        return {true, 1.0f};
    const int sparks = index + 1;
    for (int i = 0; i < sparks; ++i) {
        // Dividing by at least 3 puts two sparks a third of a turn apart instead of opposite each
        // other; from three on they spread evenly over the circle.
        const float a = 0.6f + 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(sparks, 3));
        const Vector2 c = Vector2(0.5f, 0.5f) + 0.36f * Vector2(std::cos(a), std::sin(a));
        if (InCircle(p, c, 0.045f))
            return {true, 0.8f};
    }
    return {false, 1.0f};
}

Sample Lock(Vector2 p) {
    const float r = glm::length(p - Vector2(0.5f, 0.55f));
    // The upper half of a ring. It starts at 0.55, below the body's top edge at 0.58, so the two
    // join without a gap.
    const bool shackle = r < 0.2f && r > 0.12f && p.y > 0.55f;
    const bool body = Box(p, {0.5f, 0.4f}, {0.24f, 0.18f}, 0.05f) <= 0;
    Sample s{shackle || body, 1.0f};
    if (body && (InCircle(p, {0.5f, 0.44f}, 0.05f) || Box(p, {0.5f, 0.36f}, {0.02f, 0.06f}) <= 0))
        s.light = 0.45f;
    return s;
}

Sample Arrow(Vector2 p) {
    return {InTriangle(p, {0.3f, 0.1f}, {0.3f, 0.9f}, {0.82f, 0.5f}), 1.0f};
}

SkinColours ColoursOf(const std::shared_ptr<Material>& material) {
    if (!material)
        return {{0.6f, 0.6f, 0.6f}, {0.3f, 0.3f, 0.3f}};
    // The marking starts as the coat itself. With no bands, or none that differ in lightness, it
    // stays so and the pattern can't be seen. For a coat of lightness 0.8 and bands of 0.7 and
    // 0.2, the second wins by 0.6; on a tie the earlier band is kept.
    SkinColours colours{material->GetColor(), material->GetColor()};
    float farthest = 0.0f;
    for (const Vector4& band : material->GetVectorArray(Material::kPaletteColors)) {
        const Color c{band.r, band.g, band.b};
        const float apart = std::abs(Lightness(c) - Lightness(colours.coat));
        if (apart > farthest) {
            farthest = apart;
            colours.mark = c;
        }
    }
    return colours;
}

} // namespace

void RegisterCustomizationIcons() {
    const std::vector<CatalogueItem> skins = SkinItems();
    const auto& materials = SkinMaterials();
    constexpr Coat coats[] = {Coat::Striped, Coat::Patched, Coat::Points,  Coat::Striped, Coat::Plain,
                              Coat::Plain,   Coat::Patched, Coat::Spotted, Coat::Plain};
    for (size_t i = 0; i < skins.size(); ++i) {
        // Skins and materials are matched by position, so both lists must keep the same order; a
        // skin past the end of the materials gets ColoursOf's greys.
        const SkinColours colours = ColoursOf(i < materials.size() ? materials[i] : nullptr);
        // Coats also go by position and start over after the ninth, so inserting a skin shifts the
        // pattern of those behind it.
        const Coat coat = coats[i % std::size(coats)];
        SpriteLibrary::Register(skins[i].icon,
                                [colours, coat](Vector2 p) { return SkinIcon(p, colours, coat); });
    }
    for (const CatalogueItem& hat : HatItems()) {
        // Takes what follows the last underscore, so a name ending in "_TopHat" gives "TopHat".
        // Without an underscore rfind returns npos, adding 1 wraps to 0, and the whole name is
        // used.
        const std::string kind = hat.icon.substr(hat.icon.rfind('_') + 1);
        SpriteLibrary::Register(hat.icon, [kind](Vector2 p) { return HatIcon(p, kind); });
    }
    int dance = 0;
    for (const CatalogueItem& item : DanceItems()) {
        SpriteLibrary::Register(item.icon, [dance](Vector2 p) { return DanceIcon(p, dance); });
        ++dance;
    }
    SpriteLibrary::Register("lock", Lock);
    SpriteLibrary::Register("arrow", Arrow);
    // Mirrors the point instead of the shape: the tip at x 0.82 appears at 0.18.
    SpriteLibrary::Register("arrowleft", [](Vector2 p) { return Arrow({1.0f - p.x, p.y}); });
}

} // namespace pz::content
