/*
 * Draws the UI sprites as formulas: each shape function takes a point, with the shape laid out
 * around (0.5, 0.5) and y pointing up, and answers whether the point is inside and how bright it
 * is. Shapes are unions of discs, rounded boxes and stars, with brightness below 1 marking rims,
 * ribbons and other details. RegisterGameSprites hands the functions to SpriteLibrary under their
 * names.
 */
#include "content/sprites/GameSprites.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteLibrary.h"

namespace pz::content {
namespace {
constexpr float kPi = 3.14159265358979f;

using Sample = SpriteLibrary::Sample;

// Signed distance to a rounded box: negative inside, 0 on the edge. `half` already includes the
// rounding, so a radius does not enlarge the box: half 0.05 with radius 0.02 still ends 0.05 from
// the centre.
float Box(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    Vector2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

bool InStar(Vector2 p, float outer, float inner) {
    Vector2 d = p - Vector2(0.5f);
    float angle = std::atan2(d.y, d.x) - kPi / 2;
    float sector = 2 * kPi / 5;
    // Folds the angle into the wedge around the nearest tip, -36 to 36 degrees. fmod keeps the
    // sign of its input, hence the added sector and second fmod: -100 becomes -64, then 8, then
    // -28 degrees.
    float a = std::fmod(std::fmod(angle + sector / 2, sector) + sector, sector) - sector / 2;
    // The edge between an outer tip (a = 0) and the inner corner (a = sector/2), in polar form.
    Vector2 tip{outer, 0}, corner{inner * std::cos(sector / 2), inner * std::sin(sector / 2)};
    Vector2 q{glm::length(d) * std::cos(std::abs(a)), glm::length(d) * std::sin(std::abs(a))};
    Vector2 e = corner - tip;
    // The cross product's sign tells which side of the tip-corner edge the point is on; the centre
    // gives a negative value, so negative means inside.
    return (q.x - tip.x) * e.y - (q.y - tip.y) * e.x <= 0;
}

Sample Circle(Vector2 p) {
    return {glm::length(p - Vector2(0.5f)) <= 0.47f, 1.0f};
}

Sample Star(Vector2 p) {
    Sample s{InStar(p, 0.48f, 0.21f), 1.0f};
    // A slightly smaller star keeps full brightness, leaving a darker band along the outline.
    if (s.inside && !InStar(p, 0.40f, 0.17f))
        s.light = 0.8f;
    return s;
}

Sample Coin(Vector2 p) {
    float r = glm::length(p - Vector2(0.5f));
    Sample s{r <= 0.47f, 1.0f};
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
    // Both teeth reach up to y = 0.48, past the shaft's lower edge at 0.45, so they join it
    // without a gap.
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

// A play triangle pointing right, for buttons that start a video.
Sample Play(Vector2 p) {
    // The half height shrinks linearly to 0 at the tip, x = 0.86; at the left edge it is 0.64 *
    // 0.56, about 0.36.
    const bool inside = p.x >= 0.22f && p.x <= 0.86f && std::abs(p.y - 0.5f) <= (0.86f - p.x) * 0.56f;
    return {inside, 1.0f};
}

// A present: a box with its lid, a ribbon across both and a bow on top.
Sample Gift(Vector2 p) {
    const bool box = Box(p, {0.5f, 0.36f}, {0.34f, 0.26f}, 0.03f) <= 0;
    const bool lid = Box(p, {0.5f, 0.66f}, {0.40f, 0.07f}, 0.03f) <= 0;
    const bool bow =
        glm::length(p - Vector2(0.40f, 0.82f)) <= 0.09f || glm::length(p - Vector2(0.60f, 0.82f)) <= 0.09f;
    Sample s{box || lid || bow, 1.0f};
    // Tested before the lid, so the ribbon stays visible where it crosses it.
    if (std::abs(p.x - 0.5f) <= 0.06f || bow)
        s.light = 0.7f; // the ribbon
    else if (lid)
        s.light = 0.88f;
    return s;
}

} // namespace

void RegisterGameSprites() {
    SpriteLibrary::Register("circle", Circle);
    SpriteLibrary::Register("star", Star);
    SpriteLibrary::Register("coin", Coin);
    SpriteLibrary::Register("key", Key);
    SpriteLibrary::Register("hand", Hand);
    SpriteLibrary::Register("play", Play);
    SpriteLibrary::Register("gift", Gift);
}

} // namespace pz::content
