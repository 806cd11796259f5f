/*
 * Generates basic shapes as triangle data and checks what any mesh is built from. Each shape fills
 * a Builder with vertices, joins them into triangles and hands the arrays to the Mesh constructor,
 * which repairs mismatched sizes, drops bad triangles and computes the bounds. Round shapes other
 * than the torus describe a bottom-to-top profile that is revolved around y. Winding is settled in
 * one place, Builder::Triangle, from the vertex normals, so the shapes need correct outward
 * normals but no particular corner order.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace pz {
namespace {
constexpr float kPi = 3.14159265358979f;

// Atomic, so meshes created on different threads still get different ids; counting starts at 1, so
// 0 is not handed out first.
std::atomic<uint64_t> g_NextMeshId{1};

// A point of a profile revolved around y: radius, height and the profile's normal (radial, y).
struct ProfilePoint {
    float radius, y, normalRadial, normalY;
};

struct Builder {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        float len = glm::length(n);
        // Callers may pass normals of any length; one too short to normalize becomes straight up
        // instead of dividing by zero.
        normals.push_back(len > 1e-12f ? n / len : Vector3{0, 1, 0});
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }

    // Adds the triangle facing away from its vertex normals; drops degenerate ones.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is twice the triangle's area long, so this drops triangles with
        // coinciding corners, such as those at a sphere's poles or a cap's centre.
        if (glm::dot(face, face) < 1e-14f)
            return;
        // If the face normal points against the summed vertex normals, swapping two corners turns
        // it round, so the winding ends up counter-clockwise seen from the side the normals point
        // to.
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0)
            std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    // Rows x cols grid of vertex indices (row-major, cols + 1 wide) into quads.
    void Grid(uint32_t first, int rows, int cols) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // With cols = 2, the cell r = 1, c = 0 has i0 = first + 3, i1 = first + 4, i2 =
                // first + 6 and i3 = first + 7.
                uint32_t i0 = first + r * (cols + 1) + c, i1 = i0 + 1;
                uint32_t i2 = i0 + (cols + 1), i3 = i2 + 1;
                Triangle(i0, i2, i1);
                Triangle(i1, i2, i3);
            }
    }

    // Revolves a bottom-to-top profile around y; uv.y is the height fraction.
    void Lathe(const std::vector<ProfilePoint>& profile, int segments) {
        // The profile must not be empty and must start at its lowest point and end at its highest,
        // or uv.y leaves 0..1. A flat profile divides by 1 instead of 0.
        float minY = profile.front().y, maxY = profile.back().y;
        float span = maxY > minY ? maxY - minY : 1.0f;
        uint32_t first = static_cast<uint32_t>(positions.size());
        for (const ProfilePoint& p : profile)
            for (int s = 0; s <= segments; ++s) {
                float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                float c = std::cos(a), sn = std::sin(a);
                Add({p.radius * c, p.y, p.radius * sn}, {p.normalRadial * c, p.normalY, p.normalRadial * sn},
                    {static_cast<float>(s) / static_cast<float>(segments), (p.y - minY) / span});
            }
        Grid(first, static_cast<int>(profile.size()) - 1, segments);
    }

    // Moves the arrays out, so the builder is spent afterwards.
    std::shared_ptr<Mesh> Finish(std::string name) {
        return std::make_shared<Mesh>(std::move(name), std::move(positions), std::move(normals),
                                      std::move(uvs), std::move(indices));
    }
};

// Quarter-circle profile points from the equator (t=0) to the pole (t=1) of a hemisphere.
void AddHemisphere(std::vector<ProfilePoint>& profile, float radius, float centreY, int rings, bool top) {
    for (int i = 0; i <= rings; ++i) {
        // The lower half counts t down from 1 to 0, pole to equator, so that both halves list
        // their points bottom to top as Lathe expects.
        float t = top ? static_cast<float>(i) / static_cast<float>(rings)
                      : 1.0f - static_cast<float>(i) / static_cast<float>(rings);
        float a = t * kPi * 0.5f;
        float sign = top ? 1.0f : -1.0f;
        profile.push_back(
            {radius * std::cos(a), centreY + sign * radius * std::sin(a), std::cos(a), sign * std::sin(a)});
    }
}

int ClampSegments(int segments) {
    return std::clamp(segments, 3, 256);
}
} // namespace

Mesh::Mesh(std::string name, std::vector<Vector3> positions, std::vector<Vector3> normals,
           std::vector<Vector2> uvs, std::vector<uint32_t> indices)
    : m_Name(std::move(name)), m_Positions(std::move(positions)), m_Normals(std::move(normals)),
      m_Uvs(std::move(uvs)), m_Indices(std::move(indices)), m_Id(g_NextMeshId++) {
    const size_t count = m_Positions.size();
    if (m_Normals.size() != count || m_Uvs.size() != count) {
        Log::Error("Mesh '" + m_Name + "': normals and uvs must match the " + std::to_string(count) +
                   " positions; missing values are zero");
        // Resizing works both ways: short arrays are padded, normals with up and uvs with zero,
        // and long ones are cut to the vertex count.
        m_Normals.resize(count, Vector3{0, 1, 0});
        m_Uvs.resize(count, Vector2{0, 0});
    }
    bool badIndex = m_Indices.size() % 3 != 0;
    // Cuts one or two leftover indices that form no triangle, for example 8 down to 6, so the loop
    // below can read in threes.
    m_Indices.resize(m_Indices.size() / 3 * 3);
    std::vector<uint32_t> valid;
    valid.reserve(m_Indices.size());
    for (size_t i = 0; i < m_Indices.size(); i += 3) {
        // One bad index drops the whole triangle; the remaining ones keep their order.
        if (m_Indices[i] >= count || m_Indices[i + 1] >= count || m_Indices[i + 2] >= count) {
            badIndex = true;
            continue;
        }
        valid.insert(valid.end(), {m_Indices[i], m_Indices[i + 1], m_Indices[i + 2]});
    }
    if (badIndex)
        Log::Error("Mesh '" + m_Name + "': dropped triangles with indices out of range");
    m_Indices = std::move(valid);

    // The extremes make the first point replace both corners. A mesh without vertices keeps the
    // zero box instead of an inverted one.
    if (count > 0) {
        m_Bounds.min = Vector3(std::numeric_limits<float>::max());
        m_Bounds.max = Vector3(std::numeric_limits<float>::lowest());
        for (const Vector3& p : m_Positions) {
            m_Bounds.min = glm::min(m_Bounds.min, p);
            m_Bounds.max = glm::max(m_Bounds.max, p);
        }
    }
}

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    Builder b;
    const Vector3 h = glm::abs(size) * 0.5f;
    // Each face: outward normal and two in-face axes.
    const Vector3 faces[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (const auto& f : faces) {
        // Each face gets four vertices of its own, because corners shared between faces could not
        // carry flat normals.
        uint32_t first = static_cast<uint32_t>(b.positions.size());
        for (int v = 0; v <= 1; ++v)
            for (int u = 0; u <= 1; ++u) {
                // The bracket gives a corner of the cube from -1 to 1, scaled by the half size.
                // For size (2, 4, 6) the +x face at u = 0, v = 0 gives (1, -1, 1) * (1, 2, 3) =
                // (1, -2, 3).
                Vector3 p = (f[0] + f[1] * (u * 2.0f - 1) + f[2] * (v * 2.0f - 1)) * h;
                b.Add(p, f[0], {static_cast<float>(u), static_cast<float>(v)});
            }
        b.Grid(first, 1, 1);
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments) {
    segments = ClampSegments(segments);
    std::vector<ProfilePoint> profile;
    // 24 segments give 12 rings; at least 2 are needed for an equator between the poles, even with
    // 3 segments.
    const int rings = std::max(2, segments / 2);
    for (int i = 0; i <= rings; ++i) {
        float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    Builder b;
    b.Lathe(profile, segments);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    Builder b;
    // The rims appear twice, once with the cap's normal and once with the side's, which keeps the
    // edge hard. The band between such twins has no area, and Triangle drops it.
    b.Lathe({{0, -h, 0, -1},
             {radius, -h, 0, -1},
             {radius, -h, 1, 0},
             {radius, h, 1, 0},
             {radius, h, 0, 1},
             {0, h, 0, 1}},
            ClampSegments(segments));
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    segments = ClampSegments(segments);
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5, while a height of
    // 0.4 is raised to 1 and gives 0, a sphere. The straight side is the band Lathe makes between
    // the two equators.
    const float half = std::max(height, 2 * radius) * 0.5f - radius;
    const int rings = std::max(2, segments / 4);
    std::vector<ProfilePoint> profile;
    AddHemisphere(profile, radius, -half, rings, false);
    AddHemisphere(profile, radius, half, rings, true);
    Builder b;
    b.Lathe(profile, segments);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    const float h = height * 0.5f;
    // The slope runs along (-radius, height) in the profile, so (height, radius) is perpendicular
    // to it and points outward. Radius 0.5 and height 1 give about (0.89, 0.45).
    const Vector2 side = glm::normalize(Vector2(height, radius));
    Builder b;
    b.Lathe({{0, -h, 0, -1}, {radius, -h, 0, -1}, {radius, -h, side.x, side.y}, {0, h, side.x, side.y}},
            ClampSegments(segments));
    return b.Finish("Cone");
}

std::shared_ptr<Mesh> Mesh::Torus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = ClampSegments(segments);
    sides = ClampSegments(sides);
    Builder b;
    const float span = minorRadius > 0 ? 2 * minorRadius : 1.0f;
    // Rows go around the tube and columns around the main ring; both repeat their first position
    // at the end to close the surface.
    for (int s = 0; s <= sides; ++s) {
        float v = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
        for (int g = 0; g <= segments; ++g) {
            float u = 2 * kPi * static_cast<float>(g) / static_cast<float>(segments);
            Vector3 ring{std::cos(u), 0, std::sin(u)};
            Vector3 n = ring * std::cos(v) + Vector3(0, std::sin(v), 0);
            Vector3 p = ring * majorRadius + n * minorRadius;
            // The second uv follows the height, not the angle: it rises from 0 at the bottom of
            // the tube to 1 at the top and falls again on the other side.
            b.Add(p, n, {static_cast<float>(g) / static_cast<float>(segments), (p.y + minorRadius) / span});
        }
    }
    b.Grid(0, sides, segments);
    return b.Finish("Torus");
}

std::shared_ptr<Mesh> Mesh::StarPrism(int points, float outerRadius, float innerRadius, float depth) {
    points = std::clamp(points, 3, 64);
    const int corners = points * 2;
    std::vector<Vector2> outline;
    for (int i = 0; i < corners; ++i) {
        // Starts at a quarter turn so the first tip points up, then goes counter-clockwise; 5
        // points make 10 corners, 36 degrees apart.
        float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / static_cast<float>(corners);
        float r = (i % 2 == 0) ? outerRadius : innerRadius;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    float minY = outline[0].y, maxY = outline[0].y;
    for (const Vector2& p : outline) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float spanY = maxY > minY ? maxY - minY : 1.0f;
    const float spanX = outerRadius > 0 ? 2 * outerRadius : 1.0f;
    auto uv = [&](const Vector2& p) { return Vector2{(p.x + outerRadius) / spanX, (p.y - minY) / spanY}; };
    const float hz = depth * 0.5f;

    Builder b;
    for (float side : {1.0f, -1.0f}) {
        uint32_t centre = b.Add({0, 0, side * hz}, {0, 0, side}, uv({0, 0}));
        uint32_t first = static_cast<uint32_t>(b.positions.size());
        for (const Vector2& p : outline)
            b.Add({p.x, p.y, side * hz}, {0, 0, side}, uv(p));
        // A fan from the centre can fill the star because every outline corner is visible from
        // there; the modulo joins the last corner to the first.
        for (int i = 0; i < corners; ++i)
            b.Triangle(centre, first + i, first + (i + 1) % corners);
    }
    for (int i = 0; i < corners; ++i) {
        Vector2 p0 = outline[i], p1 = outline[(i + 1) % corners];
        Vector2 e = p1 - p0;
        // The outline runs counter-clockwise, so turning an edge clockwise by a quarter points
        // outward: from (0, 1) to (-1, 0) the edge is (-1, -1) and the normal (-1, 1). Add brings
        // it to unit length.
        Vector3 n{e.y, -e.x, 0};
        uint32_t first = static_cast<uint32_t>(b.positions.size());
        for (float z : {-hz, hz}) {
            b.Add({p0.x, p0.y, z}, n, uv(p0));
            b.Add({p1.x, p1.y, z}, n, uv(p1));
        }
        b.Grid(first, 1, 1);
    }
    return b.Finish("StarPrism");
}

} // namespace pz
