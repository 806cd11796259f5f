/*
 * Checks the mesh generators against geometry worked out by hand, then the repair of bad input in
 * the Mesh constructor. A table pairs each generated shape with its ideal volume and bounds, and
 * one loop applies the same checks to every row. The signed volume does double duty, since a
 * wrongly wound face lowers it as surely as a wrong size does. Further tests cover normals, the
 * vertical texture coordinate and broken vertex data.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
constexpr float kPi = 3.14159265f;

// Signed volume of a closed mesh: positive only when every triangle winds outward.
float SignedVolume(const Mesh& mesh) {
    const auto& p = mesh.Positions();
    const auto& idx = mesh.Indices();
    double volume = 0;
    // Each triangle forms a tetrahedron with the origin, of volume dot(a, cross(b, c)) / 6; the
    // unit points on x, y and z give 1/6. Faces turned towards the origin count negative, which is
    // how the hole of a torus cancels out. Indices are used unchecked, so they must be valid and
    // come in threes.
    for (size_t i = 0; i < idx.size(); i += 3)
        volume += glm::dot(p[idx[i]], glm::cross(p[idx[i + 1]], p[idx[i + 2]])) / 6.0;
    return static_cast<float>(volume);
}

// Area of the star outline as triangles from the centre.
float StarArea(int points, float outer, float inner) {
    // The outline splits into 2 * points triangles of area outer * inner * sin(pi / points) / 2.
    // Five points with radii 0.5 and 0.2 give 0.5 * sin(36 degrees) = 0.294.
    return static_cast<float>(points) * outer * inner * std::sin(kPi / static_cast<float>(points));
}

// One row of the shape table. The volume is that of the ideal smooth shape, and make runs inside
// the loop, under the trace that names the row.
struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    float volume;
    Vector3 boundsMin, boundsMax;
};
} // namespace

TEST(MeshTest, GeneratedShapesAreClosedOutwardAndSized) {
    // The capsule's 1.5 is its full height, so its straight part is 1.5 - 2 * 0.25 = 1.0 long. The
    // star has one tip straight up; its widest tips lie 72 degrees from that, at x = 0.476, and
    // its lowest at y = -0.405.
    const ShapeCase cases[] = {
        {"box",
         [] {
             return Mesh::Box({2, 1, 0.5f});
         },
         1.0f,
         {-1, -0.5f, -0.25f},
         {1, 0.5f, 0.25f}},
        {"sphere",
         [] { return Mesh::Sphere(0.5f, 32); },
         4.0f / 3 * kPi * 0.125f,
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f}},
        {"cylinder",
         [] { return Mesh::Cylinder(0.3f, 2); },
         kPi * 0.09f * 2,
         {-0.3f, -1, -0.3f},
         {0.3f, 1, 0.3f}},
        {"capsule",
         [] { return Mesh::Capsule(0.25f, 1.5f); },
         kPi * 0.0625f * 1.0f + 4.0f / 3 * kPi * 0.015625f,
         {-0.25f, -0.75f, -0.25f},
         {0.25f, 0.75f, 0.25f}},
        {"cone",
         [] { return Mesh::Cone(0.5f, 1.2f); },
         kPi * 0.25f * 1.2f / 3,
         {-0.5f, -0.6f, -0.5f},
         {0.5f, 0.6f, 0.5f}},
        {"torus",
         [] { return Mesh::Torus(0.6f, 0.2f, 48, 24); },
         2 * kPi * kPi * 0.6f * 0.04f,
         {-0.8f, -0.2f, -0.8f},
         {0.8f, 0.2f, 0.8f}},
        {"star",
         [] { return Mesh::StarPrism(5, 0.5f, 0.2f, 0.3f); },
         StarArea(5, 0.5f, 0.2f) * 0.3f,
         {-0.5f * std::sin(0.4f * kPi), 0.5f * std::cos(0.2f * kPi) * -1, -0.15f},
         {0.5f * std::sin(0.4f * kPi), 0.5f, 0.15f}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        ASSERT_GT(mesh->TriangleCount(), 0u);
        ASSERT_EQ(mesh->Normals().size(), mesh->VertexCount());
        ASSERT_EQ(mesh->Uvs().size(), mesh->VertexCount());
        // This has to stop the test on a bad index, because SignedVolume below reads positions
        // without a range check.
        for (uint32_t i : mesh->Indices())
            ASSERT_LT(i, mesh->VertexCount());
        for (const Vector3& n : mesh->Normals())
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        for (const Vector2& uv : mesh->Uvs()) {
            ASSERT_GE(uv.y, -1e-5f);
            ASSERT_LE(uv.y, 1 + 1e-5f);
        }
        // Tessellation makes curved shapes slightly smaller than the ideal.
        EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * 0.05f);
        // Together with the line above, this allows 95 to 100.1 percent of the ideal volume, so a
        // shape may fall short but hardly exceed it.
        EXPECT_LE(SignedVolume(*mesh), c.volume * 1.001f);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(mesh->GetBounds().min[a], c.boundsMin[a], 2e-3f) << "axis " << a;
            EXPECT_NEAR(mesh->GetBounds().max[a], c.boundsMax[a], 2e-3f) << "axis " << a;
        }
    }
}

TEST(MeshTest, VertexNormalsPointAwayFromTheSurface) {
    // Sphere normals are radial; box normals are axis-aligned and point out of their face.
    auto sphere = Mesh::Sphere(2.0f, 16);
    for (size_t i = 0; i < sphere->VertexCount(); ++i) {
        Vector3 radial = glm::normalize(sphere->Positions()[i]);
        EXPECT_NEAR(glm::dot(radial, sphere->Normals()[i]), 1.0f, 1e-4f);
    }
    auto box = Mesh::Box({1, 2, 3});
    // Six faces with four corners each: corners are not shared, as each face needs its own normal.
    EXPECT_EQ(box->VertexCount(), 24u);
    EXPECT_EQ(box->TriangleCount(), 12u);
    // The box is centred on the origin, so an outward normal has a positive dot product with its
    // position, such as 0.5 on the x faces.
    for (size_t i = 0; i < box->VertexCount(); ++i)
        EXPECT_GT(glm::dot(box->Positions()[i], box->Normals()[i]), 0);
}

TEST(MeshTest, GradientCoordinateRunsBottomToTop) {
    auto cylinder = Mesh::Cylinder(0.5f, 2.0f);
    // Height 2 puts y between -1 and 1, which maps to 0 and 1. Cap vertices are held to the same
    // rule as the side.
    for (size_t i = 0; i < cylinder->VertexCount(); ++i)
        EXPECT_NEAR(cylinder->Uvs()[i].y, (cylinder->Positions()[i].y + 1.0f) / 2.0f, 1e-5f);
}

TEST(MeshTest, BadDataIsRepairedAndLogged) {
    test::LogCapture log;
    // One normal and no uvs are filled up to three. Of the seven indices, 0 1 2 is kept, 0 1 7
    // goes because there is no vertex 7, and the lone 2 is no triangle.
    Mesh mesh("Broken", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}}, {}, {0, 1, 2, 0, 1, 7, 2});
    EXPECT_EQ(mesh.Normals().size(), 3u);
    EXPECT_EQ(mesh.Uvs().size(), 3u);
    EXPECT_EQ(mesh.Indices(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    Mesh empty("Empty", {}, {}, {}, {});
    // With no points to measure, the bounds must collapse to zero size instead of keeping extreme
    // starting values.
    EXPECT_EQ(empty.GetBounds().Size(), Vector3(0));
    EXPECT_NE(empty.Id(), mesh.Id());
}
