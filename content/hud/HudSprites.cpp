/*
 * Draws four icons as pure functions: each takes a point and returns a Sample saying whether the
 * point is covered and how light it is. The shapes are unions of triangles, ellipses and boxes
 * laid out between 0 and 1, with y growing upwards. Details are painted by overwriting the light
 * value, so the later test wins where two overlap. RegisterHudSprites hands the functions to
 * SpriteLibrary by name.
 */
#include "content/hud/HudSprites.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteLibrary.h"

namespace pz::content {
namespace {

using Sample = SpriteLibrary::Sample;
constexpr float kPi = 3.14159265f;

float Cross(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Each cross product tells on which side of an edge p lies. The point is outside only when the
    // signs are mixed, so the corners may run in either direction and a point on an edge counts as
    // inside.
    const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}
bool InEllipse(Vector2 p, Vector2 centre, Vector2 radii) {
    // Dividing by the radii turns the ellipse into a unit circle, so neither radius may be zero.
    const Vector2 d = (p - centre) / radii;
    return glm::dot(d, d) <= 1.0f;
}
bool InBox(Vector2 p, Vector2 min, Vector2 max) {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

// The cat's face, ears up, for the end of the boss bar.
Sample CatHead(Vector2 p) {
    const bool face = InEllipse(p, {0.5f, 0.42f}, {0.38f, 0.32f});
    const bool earL = InTriangle(p, {0.14f, 0.52f}, {0.22f, 0.95f}, {0.46f, 0.70f});
    const bool earR = InTriangle(p, {0.86f, 0.52f}, {0.78f, 0.95f}, {0.54f, 0.70f});
    Sample s{face || earL || earR, 1.0f};
    if (InTriangle(p, {0.22f, 0.62f}, {0.255f, 0.84f}, {0.38f, 0.70f}) ||
        InTriangle(p, {0.78f, 0.62f}, {0.745f, 0.84f}, {0.62f, 0.70f}))
        s.light = 0.75f; // inner ears
    if (InEllipse(p, {0.36f, 0.46f}, {0.055f, 0.085f}) || InEllipse(p, {0.64f, 0.46f}, {0.055f, 0.085f}))
        s.light = 0.2f; // eyes
    if (InTriangle(p, {0.45f, 0.36f}, {0.55f, 0.36f}, {0.5f, 0.30f}))
        s.light = 0.45f; // nose
    return s;
}

// A crown: the boss that ends a pack.
Sample Crown(Vector2 p) {
    const bool band = InBox(p, {0.14f, 0.16f}, {0.86f, 0.32f});
    // The top edge zigzags between three points and two dips.
    const float xs[] = {0.14f, 0.17f, 0.33f, 0.5f, 0.67f, 0.83f, 0.86f};
    const float ys[] = {0.32f, 0.78f, 0.52f, 0.82f, 0.52f, 0.78f, 0.32f};
    bool body = false;
    // The body starts at 0.3, below the band's top at 0.32, so no gap shows between them.
    if (p.x >= xs[0] && p.x <= xs[6] && p.y >= 0.3f)
        for (int i = 0; i < 6; ++i)
            if (p.x >= xs[i] && p.x <= xs[i + 1]) {
                // At x = 0.25, between 0.17 and 0.33, t is 0.5 and the edge lies at 0.78 - 0.26 *
                // 0.5 = 0.65.
                const float t = (p.x - xs[i]) / std::max(1e-4f, xs[i + 1] - xs[i]);
                body = p.y <= ys[i] + (ys[i + 1] - ys[i]) * t;
                break;
            }
    const bool tips = InEllipse(p, {0.17f, 0.82f}, {0.06f, 0.06f}) ||
                      InEllipse(p, {0.5f, 0.87f}, {0.065f, 0.065f}) ||
                      InEllipse(p, {0.83f, 0.82f}, {0.06f, 0.06f});
    Sample s{band || body || tips, 1.0f};
    if (band)
        s.light = 0.78f;
    if (InEllipse(p, {0.32f, 0.24f}, {0.045f, 0.045f}) || InEllipse(p, {0.5f, 0.24f}, {0.05f, 0.05f}) ||
        InEllipse(p, {0.68f, 0.24f}, {0.045f, 0.045f}))
        s.light = 0.5f; // jewels
    return s;
}

// A hoop on its backboard with the net hanging below.
Sample Basket(Vector2 p) {
    const bool board = InBox(p, {0.16f, 0.70f}, {0.84f, 0.96f});
    const bool window = InBox(p, {0.34f, 0.74f}, {0.66f, 0.90f}) && !InBox(p, {0.37f, 0.77f}, {0.63f, 0.87f});
    const bool rim =
        InEllipse(p, {0.5f, 0.66f}, {0.34f, 0.085f}) && !InEllipse(p, {0.5f, 0.66f}, {0.27f, 0.04f});
    // The net narrows from the rim to its bottom; its cords cross diagonally.
    bool net = false;
    if (p.y >= 0.16f && p.y <= 0.64f) {
        // t runs from 0 at the rim to 1 at the bottom and shrinks the half-width from 0.31 to
        // 0.18; u spans -1 to 1 across the net at each height.
        const float t = (0.64f - p.y) / 0.48f;
        const float half = 0.31f - 0.13f * t;
        const float u = (p.x - 0.5f) / half;
        if (std::abs(u) <= 1.0f) {
            const float a = std::fmod(std::abs(u * 2.0f + t * 4.0f), 1.0f);
            // The 8 keeps the value positive (at least -2 - 4 + 8 = 2) and, being whole, does not
            // shift the cords.
            const float b = std::fmod(std::abs(u * 2.0f - t * 4.0f + 8.0f), 1.0f);
            net = a < 0.16f || b < 0.16f || std::abs(u) > 0.9f || p.y < 0.2f;
        }
    }
    Sample s{board || rim || net, 1.0f};
    if (board)
        s.light = window ? 0.55f : 0.85f;
    if (net && !rim)
        s.light = 0.9f;
    return s;
}

// A checked table cloth draped over a table's edge.
Sample Cloth(Vector2 p) {
    // The hem waves between 0.29, as at x = 0.1, and 0.19, as at x = 0.3.
    const float hem = 0.24f + 0.05f * std::cos((p.x - 0.1f) * 5.0f * kPi);
    const bool cloth = p.x >= 0.08f && p.x <= 0.92f && p.y >= hem && p.y <= 0.70f;
    const bool top = InTriangle(p, {0.08f, 0.70f}, {0.92f, 0.70f}, {0.76f, 0.86f}) ||
                     InTriangle(p, {0.08f, 0.70f}, {0.76f, 0.86f}, {0.24f, 0.86f});
    Sample s{cloth || top, 1.0f};
    // The cell (3, 3) at the centre sums to 6, which is even and so dark.
    const int checks = static_cast<int>(std::floor(p.x * 7.0f)) + static_cast<int>(std::floor(p.y * 7.0f));
    if (checks % 2 == 0)
        s.light = 0.62f;
    if (top)
        s.light = 0.9f;
    return s;
}

} // namespace

void RegisterHudSprites() {
    SpriteLibrary::Register("cathead", CatHead);
    SpriteLibrary::Register("crown", Crown);
    SpriteLibrary::Register("basket", Basket);
    SpriteLibrary::Register("cloth", Cloth);
}

} // namespace pz::content
