/*
 * Turns a ring buffer of samples into flat quads, kept both as plain vertex and index arrays and
 * as a mesh. The constructor reserves room for the largest chart, and SetValues clears and refills
 * the arrays within it. The mesh is replaced by a new object on each rebuild, so a copied pointer
 * from an earlier GetMesh still holds the old chart.
 */
#include "game/debug/ChartLineStrip.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace pz {
namespace {
// A segment of zero length has no direction; like a normalised zero vector it gets no width.
Vector3 DirectionScaled(const Vector3& d, float length) {
    const float magnitude = std::sqrt(d.x * d.x + d.y * d.y);
    // The negated test also catches a NaN length, which a plain "less than" would let through.
    if (!(magnitude > 1e-5f))
        return {0, 0, 0};
    return d * (length / magnitude);
}
} // namespace

ChartLineStrip::ChartLineStrip(int maxValues) : m_MaxValues(std::max(maxValues, 1)) {
    m_Verts.reserve(4 * static_cast<size_t>(m_MaxValues - 1));
    m_Indices.reserve(6 * static_cast<size_t>(m_MaxValues - 1));
    m_Mesh = std::make_shared<Mesh>("ChartLineStrip", std::vector<Vector3>{}, std::vector<Vector3>{},
                                    std::vector<Vector2>{}, std::vector<uint32_t>{});
}

void ChartLineStrip::SetValues(const Rect& rect, std::span<const float> values, int startIndex, float min,
                               float max, float thickness) {
    // Leaving here also keeps n from being zero in the modulo below.
    if (values.empty())
        return;
    m_Verts.clear();
    m_Indices.clear();
    const float range = std::max(max - min, 0.1f);
    const int n = static_cast<int>(values.size());
    // With 5 values, startIndex 3 and room for 3, start is 3 + 2 = 5, so the indices read are 0, 1
    // and 2, the newest three.
    const int count = std::min(n, m_MaxValues);
    // Wrap any start into the ring; a longer series than there is room for loses its oldest.
    const int start = ((startIndex % n) + n) % n + (n - count);
    auto value = [&](int k) { return values[static_cast<size_t>((start + k) % n)]; };
    // Divides by count - 1, so it may be called only when count is at least 2, as the loop
    // condition ensures.
    auto point = [&](int k) {
        const float x = rect.x + rect.width * static_cast<float>(k) / static_cast<float>(count - 1);
        const float y = rect.y + rect.height - (value(k) - min) * rect.height / range;
        return Vector3{x, y, 0};
    };
    for (int k = 0; k + 1 < count; ++k) {
        const Vector3 p0 = point(k);
        const Vector3 p1 = point(k + 1);
        const Vector3 d = DirectionScaled(p1 - p0, thickness * 0.5f);
        const Vector3 side{-d.y, d.x, 0};
        m_Verts.insert(m_Verts.end(), {p0 + side, p0 - side, p1 + side, p1 - side});
        const auto base = static_cast<uint32_t>(4 * k);
        // Both triangles share the diagonal from corner 0 to corner 3 and wind the same way.
        m_Indices.insert(m_Indices.end(), {base, base + 3, base + 2, base, base + 1, base + 3});
    }
    m_Mesh =
        std::make_shared<Mesh>("ChartLineStrip", m_Verts, std::vector<Vector3>(m_Verts.size(), {0, 0, -1}),
                               std::vector<Vector2>(m_Verts.size(), {0, 0}), m_Indices);
}

} // namespace pz
