#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace pz {

// Cuts closed meshes into chunks along planes, capping every cut with flat faces, so a model can
// be broken into pieces that look like parts of it. Plain data and headless; cutting is meant to
// run once per model and be cached by the caller (a few milliseconds for a prop).
//
// The caps are exact for convex meshes and for cuts whose cross-section is one or more separate
// loops; a cut through a ring (a torus cut along its plane) is capped as a disc minus a disc,
// which closes the volume but draws the hole filled.
class MeshCutter {
public:
    // The points x with dot(Normal, x) == Offset; Normal is unit length. The front side is where
    // dot(Normal, x) > Offset.
    struct Plane {
        Vector3 Normal{0, 1, 0};
        float Offset = 0;
    };

    // A triangle soup with per-corner data, in whatever space the caller cuts in.
    struct Soup {
        std::vector<Vector3> Positions;
        std::vector<Vector3> Normals;
        std::vector<Vector2> Uvs;
        std::vector<uint32_t> Indices;

        bool Empty() const { return Indices.empty(); }
        // The mesh's data moved by a transform (normals by its inverse transpose).
        static Soup FromMesh(const Mesh& mesh, const Matrix4& transform = Matrix4(1.0f));
        // A mesh of this soup with every position shifted by -origin.
        std::shared_ptr<Mesh> ToMesh(std::string name, const Vector3& origin = {0, 0, 0}) const;
    };

    // One mesh of the model to cut, placed in the common space.
    struct Source {
        std::shared_ptr<const Mesh> Mesh;
        Matrix4 Transform{1.0f};
    };

    // What one source left in one chunk, in the chunk's own space (origin at Chunk::Center).
    struct Fragment {
        int Source = 0; // index into the sources given to Cut
        std::shared_ptr<pz::Mesh> Mesh;
    };

    struct Chunk {
        Vector3 Center{0, 0, 0}; // centroid of its volume, in the common space
        float Volume = 0;
        std::vector<Fragment> Fragments;
        std::vector<Vector3> HullPoints; // distinct corners, in the chunk's own space
    };

    // Splits a closed soup into what lies in front of the plane and what lies behind it, each
    // closed again by a cap on the plane.
    static void Split(const Soup& soup, const Plane& plane, Soup& front, Soup& back);

    // Cuts every source by every plane; each chunk is one cell of the planes' arrangement that
    // holds at least minVolume. Chunks come in a fixed order (the cell's side pattern).
    static std::vector<Chunk> Cut(const std::vector<Source>& sources, const std::vector<Plane>& planes,
                                  float minVolume = 0.0f);

    // count planes through points scattered about the middle of bounds (within `spread` of its
    // half size), with normals drawn uniformly; the same seed gives the same planes.
    static std::vector<Plane> RandomPlanes(const Mesh::Bounds& bounds, int count, uint64_t seed,
                                           float spread = 0.35f);

    // Signed volume enclosed by a soup (positive when its triangles wind counter-clockwise seen
    // from outside).
    static float Volume(const Soup& soup);
    // Every edge is shared by exactly two triangles, corners compared exactly (Split welds
    // what it makes, and Soup::FromMesh welds the seams of a mesh).
    static bool IsClosed(const Soup& soup);
};

} // namespace pz
