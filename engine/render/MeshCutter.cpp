#include "engine/render/MeshCutter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace pz {
namespace {

// Corners closer than this are one corner: the cut computes a shared edge's point the same way
// from both of its triangles, so only seams of the source meshes (u = 0 and u = 1 of a sphere)
// differ, by rounding.
constexpr float kWeld = 1e-5f;
constexpr float kOnPlane = 1e-7f;
constexpr float kCapUvScale = 5.0f;

using Key = std::tuple<int64_t, int64_t, int64_t>;

Key WeldKey(const Vector3& p) {
    return {static_cast<int64_t>(std::llround(p.x / kWeld)), static_cast<int64_t>(std::llround(p.y / kWeld)),
            static_cast<int64_t>(std::llround(p.z / kWeld))};
}

struct Corner {
    Vector3 p, n;
    Vector2 uv;
};

void Emit(MeshCutter::Soup& soup, const Corner& a, const Corner& b, const Corner& c) {
    const Key ka = WeldKey(a.p), kb = WeldKey(b.p), kc = WeldKey(c.p);
    // A sliver whose corners weld together adds nothing but edges that break the welded shell.
    if (ka == kb || kb == kc || ka == kc)
        return;
    for (const Corner* k : {&a, &b, &c}) {
        soup.Indices.push_back(static_cast<uint32_t>(soup.Positions.size()));
        soup.Positions.push_back(k->p);
        soup.Normals.push_back(k->n);
        soup.Uvs.push_back(k->uv);
    }
}

// Makes corners that weld one point, bit for bit, so that moving the soup later cannot part
// them across a rounding boundary.
void Weld(MeshCutter::Soup& soup) {
    std::map<Key, Vector3> first;
    for (Vector3& p : soup.Positions)
        p = first.emplace(WeldKey(p), p).first->second;
}

// Two axes spanning the plane with t1 x t2 = n.
std::pair<Vector3, Vector3> PlaneAxes(const Vector3& n) {
    const Vector3 helper = std::abs(n.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 t1 = glm::normalize(glm::cross(n, helper));
    return {t1, glm::cross(n, t1)};
}

float SignedArea(const std::vector<Vector2>& loop) {
    float area = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vector2& a = loop[i];
        const Vector2& b = loop[(i + 1) % loop.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

bool InsidePolygon(const Vector2& p, const std::vector<Vector2>& poly) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 &a = poly[i], &b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Counter-clockwise convex hull (monotone chain) of 2D points, as indices.
std::vector<size_t> ConvexHull2D(const std::vector<Vector2>& pts) {
    std::vector<size_t> order(pts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&pts](size_t a, size_t b) {
        return pts[a].x < pts[b].x || (pts[a].x == pts[b].x && pts[a].y < pts[b].y);
    });
    if (order.size() < 3)
        return order;
    auto cross = [&pts](size_t o, size_t a, size_t b) {
        return (pts[a].x - pts[o].x) * (pts[b].y - pts[o].y) - (pts[a].y - pts[o].y) * (pts[b].x - pts[o].x);
    };
    std::vector<size_t> hull(2 * order.size());
    size_t k = 0;
    for (size_t i : order) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], i) <= 0)
            --k;
        hull[k++] = i;
    }
    for (size_t idx = order.size() - 1, t = k + 1; idx-- > 0;) {
        const size_t i = order[idx];
        while (k >= t && cross(hull[k - 2], hull[k - 1], i) <= 0)
            --k;
        hull[k++] = i;
    }
    hull.resize(k - 1);
    return hull;
}

// Closes the cut side of a soup: the loops traced by the cut segments, each filled as a fan from
// its centroid, facing `outward`. A loop inside an odd number of others is a hole and winds the
// other way, so the signed volume stays right. Segments that do not close into loops (a source
// that was not closed) fall back to the convex hull of their points.
void Cap(MeshCutter::Soup& soup, const std::vector<std::pair<Vector3, Vector3>>& segments,
         const Vector3& outward) {
    if (segments.empty())
        return;
    std::map<Key, int> ids;
    std::vector<Vector3> points;
    auto idOf = [&](const Vector3& p) {
        auto [it, added] = ids.emplace(WeldKey(p), static_cast<int>(points.size()));
        if (added)
            points.push_back(p);
        return it->second;
    };
    std::vector<std::pair<int, int>> edges;
    for (const auto& [a, b] : segments) {
        const int ia = idOf(a), ib = idOf(b);
        if (ia != ib)
            edges.emplace_back(ia, ib);
    }
    if (points.size() < 3)
        return;
    std::vector<std::vector<int>> around(points.size());
    for (size_t e = 0; e < edges.size(); ++e) {
        around[static_cast<size_t>(edges[e].first)].push_back(static_cast<int>(e));
        around[static_cast<size_t>(edges[e].second)].push_back(static_cast<int>(e));
    }
    const std::pair<Vector3, Vector3> axes = PlaneAxes(outward);
    const Vector3 t1 = axes.first, t2 = axes.second;
    auto flat = [&t1, &t2](const Vector3& p) { return Vector2(glm::dot(p, t1), glm::dot(p, t2)); };

    std::vector<std::vector<int>> loops;
    const bool manifold =
        std::all_of(around.begin(), around.end(), [](const std::vector<int>& a) { return a.size() == 2; });
    if (manifold) {
        std::vector<bool> used(edges.size(), false);
        for (size_t start = 0; start < edges.size(); ++start) {
            if (used[start])
                continue;
            std::vector<int> loop;
            size_t e = start;
            int at = edges[e].first;
            while (!used[e]) {
                used[e] = true;
                loop.push_back(at);
                at = edges[e].first == at ? edges[e].second : edges[e].first;
                const auto& next = around[static_cast<size_t>(at)];
                e = static_cast<size_t>(next[0]) == e ? static_cast<size_t>(next[1])
                                                      : static_cast<size_t>(next[0]);
            }
            if (loop.size() >= 3)
                loops.push_back(std::move(loop));
        }
    } else {
        std::vector<Vector2> all;
        for (const Vector3& p : points)
            all.push_back(flat(p));
        std::vector<int> loop;
        for (size_t i : ConvexHull2D(all))
            loop.push_back(static_cast<int>(i));
        if (loop.size() >= 3)
            loops.push_back(std::move(loop));
    }

    std::vector<std::vector<Vector2>> flats;
    for (const auto& loop : loops) {
        std::vector<Vector2> f;
        for (int i : loop)
            f.push_back(flat(points[static_cast<size_t>(i)]));
        flats.push_back(std::move(f));
    }
    for (size_t l = 0; l < loops.size(); ++l) {
        int depth = 0;
        for (size_t o = 0; o < loops.size(); ++o)
            if (o != l && InsidePolygon(flats[l][0], flats[o]))
                ++depth;
        const bool counterClockwise = SignedArea(flats[l]) > 0;
        std::vector<int> loop = loops[l];
        if (counterClockwise == (depth % 2 == 1))
            std::reverse(loop.begin(), loop.end());
        Vector3 centre(0, 0, 0);
        for (int i : loop)
            centre += points[static_cast<size_t>(i)];
        centre /= static_cast<float>(loop.size());
        auto corner = [&](const Vector3& p) { return Corner{p, outward, flat(p) * kCapUvScale}; };
        for (size_t k = 0; k < loop.size(); ++k)
            Emit(soup, corner(centre), corner(points[static_cast<size_t>(loop[k])]),
                 corner(points[static_cast<size_t>(loop[(k + 1) % loop.size()])]));
    }
}

// Volume and first moment of a soup (for its centroid).
std::pair<float, Vector3> Moments(const MeshCutter::Soup& s) {
    float volume = 0;
    Vector3 moment(0, 0, 0);
    for (size_t t = 0; t + 2 < s.Indices.size(); t += 3) {
        const Vector3& a = s.Positions[s.Indices[t]];
        const Vector3& b = s.Positions[s.Indices[t + 1]];
        const Vector3& c = s.Positions[s.Indices[t + 2]];
        const float v = glm::dot(a, glm::cross(b, c)) / 6.0f;
        volume += v;
        moment += v * (a + b + c) * 0.25f;
    }
    return {volume, moment};
}

// splitmix64: a local generator, so cutting never draws from the game's shared one.
uint64_t NextBits(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
float Unit(uint64_t& state) {
    return static_cast<float>(NextBits(state) >> 40) / static_cast<float>(1ull << 24);
}

} // namespace

MeshCutter::Soup MeshCutter::Soup::FromMesh(const Mesh& mesh, const Matrix4& transform) {
    Soup s;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const auto& uvs = mesh.Uvs();
    const auto& normals = mesh.Normals();
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
        s.Positions.push_back(Vector3(transform * Vector4(mesh.Positions()[i], 1.0f)));
        const Vector3 n = i < normals.size() ? normalMatrix * normals[i] : Vector3(0, 1, 0);
        const float len = glm::length(n);
        s.Normals.push_back(len > 1e-12f ? n / len : Vector3(0, 1, 0));
        s.Uvs.push_back(i < uvs.size() ? uvs[i] : Vector2(0, 0));
    }
    s.Indices = mesh.Indices();
    // Generated shapes repeat their seams and poles with rounding differences; a plane through
    // such a gap would cut the two copies apart.
    Weld(s);
    // A mirroring transform turns the winding inside out.
    if (glm::determinant(glm::mat3(transform)) < 0)
        for (size_t t = 0; t + 2 < s.Indices.size(); t += 3)
            std::swap(s.Indices[t + 1], s.Indices[t + 2]);
    return s;
}

std::shared_ptr<Mesh> MeshCutter::Soup::ToMesh(std::string name, const Vector3& origin) const {
    std::vector<Vector3> positions;
    positions.reserve(Positions.size());
    for (const Vector3& p : Positions)
        positions.push_back(p - origin);
    return std::make_shared<Mesh>(std::move(name), std::move(positions), Normals, Uvs, Indices);
}

void MeshCutter::Split(const Soup& soup, const Plane& plane, Soup& front, Soup& back) {
    front = Soup{};
    back = Soup{};
    std::vector<float> d(soup.Positions.size());
    for (size_t i = 0; i < d.size(); ++i) {
        d[i] = glm::dot(plane.Normal, soup.Positions[i]) - plane.Offset;
        // A corner this close lies on the plane: cutting near it would only make slivers.
        if (std::abs(d[i]) < kOnPlane)
            d[i] = 0;
    }
    auto corner = [&soup](uint32_t i) { return Corner{soup.Positions[i], soup.Normals[i], soup.Uvs[i]}; };
    // Always from the front corner to the back one, so both triangles of an edge get the same point.
    auto cut = [&](uint32_t f, uint32_t b) {
        const float t = d[f] / (d[f] - d[b]);
        const Corner cf = corner(f), cb = corner(b);
        const Vector3 n = cf.n + (cb.n - cf.n) * t;
        const float len = glm::length(n);
        return Corner{cf.p + (cb.p - cf.p) * t, len > 1e-12f ? n / len : cf.n, cf.uv + (cb.uv - cf.uv) * t};
    };
    std::vector<std::pair<Vector3, Vector3>> segments;
    for (size_t t = 0; t + 2 < soup.Indices.size(); t += 3) {
        const uint32_t v[3] = {soup.Indices[t], soup.Indices[t + 1], soup.Indices[t + 2]};
        const bool inFront[3] = {d[v[0]] >= 0, d[v[1]] >= 0, d[v[2]] >= 0};
        const int fronts = inFront[0] + inFront[1] + inFront[2];
        if (fronts == 3 || fronts == 0) {
            Emit(fronts == 3 ? front : back, corner(v[0]), corner(v[1]), corner(v[2]));
            continue;
        }
        // Taken in its winding order from the corner that is alone on its side.
        const bool loneSide = fronts == 1;
        const int k = inFront[0] == loneSide ? 0 : (inFront[1] == loneSide ? 1 : 2);
        const uint32_t a = v[k], b = v[(k + 1) % 3], c = v[(k + 2) % 3];
        const Corner ab = loneSide ? cut(a, b) : cut(b, a);
        const Corner ac = loneSide ? cut(a, c) : cut(c, a);
        Soup& lone = loneSide ? front : back;
        Soup& pair = loneSide ? back : front;
        Emit(lone, corner(a), ab, ac);
        Emit(pair, ab, corner(b), corner(c));
        Emit(pair, ab, corner(c), ac);
        segments.emplace_back(ab.p, ac.p);
    }
    Cap(front, segments, -plane.Normal);
    Cap(back, segments, plane.Normal);
    Weld(front);
    Weld(back);
}

std::vector<MeshCutter::Chunk> MeshCutter::Cut(const std::vector<Source>& sources,
                                               const std::vector<Plane>& planes, float minVolume) {
    // The pieces of every source, keyed by the side pattern of the cell they lie in.
    std::map<uint32_t, std::vector<std::pair<int, Soup>>> cells;
    for (size_t s = 0; s < sources.size(); ++s) {
        if (!sources[s].Mesh)
            continue;
        std::vector<std::pair<uint32_t, Soup>> parts;
        parts.emplace_back(0u, Soup::FromMesh(*sources[s].Mesh, sources[s].Transform));
        for (size_t p = 0; p < planes.size() && p < 31; ++p) {
            std::vector<std::pair<uint32_t, Soup>> next;
            for (auto& [code, soup] : parts) {
                Soup front, back;
                Split(soup, planes[p], front, back);
                if (!front.Empty())
                    next.emplace_back(code | (1u << p), std::move(front));
                if (!back.Empty())
                    next.emplace_back(code, std::move(back));
            }
            parts = std::move(next);
        }
        for (auto& [code, soup] : parts)
            cells[code].emplace_back(static_cast<int>(s), std::move(soup));
    }

    std::vector<Chunk> chunks;
    for (auto& [code, pieces] : cells) {
        float volume = 0;
        Vector3 moment(0, 0, 0);
        for (const auto& piece : pieces) {
            const auto [v, m] = Moments(piece.second);
            volume += v;
            moment += m;
        }
        if (volume <= 0 || volume < minVolume)
            continue;
        Chunk chunk;
        chunk.Volume = volume;
        chunk.Center = moment / volume;
        std::map<Key, bool> seen;
        for (const auto& [source, soup] : pieces) {
            chunk.Fragments.push_back({source, soup.ToMesh("Fragment", chunk.Center)});
            for (const Vector3& p : soup.Positions)
                if (seen.emplace(WeldKey(p), true).second)
                    chunk.HullPoints.push_back(p - chunk.Center);
        }
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

std::vector<MeshCutter::Plane> MeshCutter::RandomPlanes(const Mesh::Bounds& bounds, int count, uint64_t seed,
                                                        float spread) {
    uint64_t state = seed;
    const Vector3 centre = bounds.Center();
    const Vector3 half = bounds.Size() * 0.5f;
    std::vector<Plane> planes;
    for (int i = 0; i < count; ++i) {
        const float z = Unit(state) * 2.0f - 1.0f;
        const float phi = Unit(state) * 6.28318530718f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vector3 normal(r * std::cos(phi), z, r * std::sin(phi));
        const Vector3 jitter((Unit(state) * 2.0f - 1.0f) * spread * half.x,
                             (Unit(state) * 2.0f - 1.0f) * spread * half.y,
                             (Unit(state) * 2.0f - 1.0f) * spread * half.z);
        planes.push_back({normal, glm::dot(normal, centre + jitter)});
    }
    return planes;
}

float MeshCutter::Volume(const Soup& soup) {
    return Moments(soup).first;
}

bool MeshCutter::IsClosed(const Soup& soup) {
    // Exact corners: the cutter welds what it makes, and moving a welded soup keeps equal
    // corners equal, where rounding to a grid after the move could part or join them.
    using Exact = std::tuple<float, float, float>;
    std::map<std::pair<Exact, Exact>, int> edges;
    for (size_t t = 0; t + 2 < soup.Indices.size(); t += 3) {
        Exact k[3];
        for (int c = 0; c < 3; ++c) {
            const Vector3& p = soup.Positions[soup.Indices[t + static_cast<size_t>(c)]];
            k[c] = {p.x, p.y, p.z};
        }
        for (int e = 0; e < 3; ++e) {
            const Exact& a = k[e];
            const Exact& b = k[(e + 1) % 3];
            if (a == b)
                continue;
            edges[a < b ? std::make_pair(a, b) : std::make_pair(b, a)] += 1;
        }
    }
    return !edges.empty() &&
           std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second == 2; });
}

} // namespace pz
