#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pz {

// Triangle mesh data: positions, unit normals, uvs and triangle indices. Plain data, usable
// headless (convex hulls, bounds). Generated shapes are centred on the origin with +y up and
// their triangles wind counter-clockwise seen from outside. Uvs span 0..1 per box face; round
// shapes run u around and v from bottom to top. Palettes grade along the local height instead.
class Mesh {
public:
    // Axis-aligned box in the mesh's local space.
    struct Bounds {
        Vector3 min{0, 0, 0};
        Vector3 max{0, 0, 0};
        Vector3 Center() const { return (min + max) * 0.5f; }
        Vector3 Size() const { return max - min; }
    };

    Mesh(std::string name, std::vector<Vector3> positions, std::vector<Vector3> normals,
         std::vector<Vector2> uvs, std::vector<uint32_t> indices);

    // Box of the given full size.
    static std::shared_ptr<Mesh> Box(const Vector3& size = {1, 1, 1});
    // UV sphere; segments around (at least 3), half as many rings.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24);
    // Capped cylinder along y of the given full height.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Capsule along y; height is the full height including both caps (clamped to >= 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Cone along y: base at -height/2, apex at +height/2, with a base cap.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Torus lying in the xz plane around y.
    static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int segments = 32,
                                       int sides = 12);
    // Star extruded along z (faces +z and -z), tips alternating between outer and inner radius,
    // first tip pointing up.
    static std::shared_ptr<Mesh> StarPrism(int points = 5, float outerRadius = 0.5f,
                                           float innerRadius = 0.25f, float depth = 0.2f);

    const std::string& Name() const { return m_Name; }
    const std::vector<Vector3>& Positions() const { return m_Positions; }
    const std::vector<Vector3>& Normals() const { return m_Normals; }
    const std::vector<Vector2>& Uvs() const { return m_Uvs; }
    const std::vector<uint32_t>& Indices() const { return m_Indices; }
    size_t VertexCount() const { return m_Positions.size(); }
    size_t TriangleCount() const { return m_Indices.size() / 3; }
    const Bounds& GetBounds() const { return m_Bounds; }
    // Unique per mesh for the process; the renderer keys its GPU buffers on it.
    uint64_t Id() const { return m_Id; }

private:
    std::string m_Name;
    std::vector<Vector3> m_Positions;
    std::vector<Vector3> m_Normals;
    std::vector<Vector2> m_Uvs;
    std::vector<uint32_t> m_Indices;
    Bounds m_Bounds;
    uint64_t m_Id;
};

} // namespace pz
