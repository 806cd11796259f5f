/*
 * Cuts closed meshes with planes and checks the pieces by signed volume and by whether their
 * surfaces stay closed. The first test splits one mesh at a time through a Soup. The second cuts a
 * model of several placed parts into chunks and turns each chunk's fragments back into Soups to
 * measure them. Volume is the common yardstick: what goes in has to come out again, within a
 * tolerance.
 */
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/MeshCutter.h"

namespace pz {
namespace {

using Soup = MeshCutter::Soup;

TEST(MeshCutterTest, APlaneSplitsClosedShapesIntoTwoClosedHalvesThatAddUp) {
    struct Case {
        std::string name;
        std::shared_ptr<Mesh> mesh;
        float volume;
    };
    const float pi = 3.14159265f;
    // The tessellated volumes: a 20-sided cylinder and cone are a little smaller than round ones.
    const float polygon = 0.5f * 20 * 0.25f * std::sin(2 * pi / 20);
    // With radius 0.5 and height 1 the 20-sided cylinder holds 0.5 * 20 * 0.25 * sin(18 degrees) =
    // 0.773, against 0.785 for a round one. The sphere's 0 means that no volume is known in
    // advance, so only its halves are compared with its whole.
    const Case cases[] = {
        {"box", Mesh::Box({1, 2, 0.5f}), 1.0f},
        {"cylinder", Mesh::Cylinder(0.5f, 1.0f, 20), polygon},
        {"cone", Mesh::Cone(0.5f, 1.0f, 20), polygon / 3.0f},
        {"sphere", Mesh::Sphere(0.5f, 20), 0.0f},
    };
    const MeshCutter::Plane planes[] = {{glm::normalize(Vector3(0.3f, 1, 0.2f)), 0.1f},
                                        {glm::normalize(Vector3(1, -0.2f, 0.7f)), -0.15f},
                                        {Vector3(0, 0, 1), 0.0f}};
    for (const Case& c : cases) {
        const Soup whole = Soup::FromMesh(*c.mesh);
        const float total = MeshCutter::Volume(whole);
        if (c.volume > 0)
            EXPECT_NEAR(total, c.volume, 1e-3f) << c.name;
        for (const MeshCutter::Plane& plane : planes) {
            SCOPED_TRACE(c.name + " plane offset " + std::to_string(plane.Offset));
            Soup front, back;
            MeshCutter::Split(whole, plane, front, back);
            EXPECT_TRUE(MeshCutter::IsClosed(front));
            EXPECT_TRUE(MeshCutter::IsClosed(back));
            const float vf = MeshCutter::Volume(front), vb = MeshCutter::Volume(back);
            EXPECT_GT(vf, 0.0f);
            EXPECT_GT(vb, 0.0f);
            EXPECT_NEAR(vf + vb, total, total * 1e-4f);
            // The front half is the side where dot(Normal, p) >= Offset. The small slack covers
            // rounding in points computed on the cut itself.
            for (const Vector3& p : front.Positions)
                EXPECT_GE(glm::dot(plane.Normal, p) - plane.Offset, -1e-5f);
        }
    }
}

TEST(MeshCutterTest, RandomPlanesCutAPartedModelIntoChunksThatFillIt) {
    // A mug-like model: a cylinder with a disc inside it and a ring beside it, placed by transforms.
    const std::vector<MeshCutter::Source> sources = {
        {Mesh::Cylinder(0.5f, 1.0f, 20),
         glm::scale(glm::translate(Matrix4(1), {0, 0.09f, 0}), {0.17f, 0.18f, 0.17f})},
        {Mesh::Sphere(0.5f, 16), glm::scale(glm::translate(Matrix4(1), {0, 0.2f, 0}), {0.1f, 0.1f, 0.1f})},
        {Mesh::Torus(0.045f, 0.014f, 24, 10),
         glm::rotate(glm::translate(Matrix4(1), {0, 0.09f, 0.09f}), glm::radians(90.0f), {0, 0, 1})},
    };
    // Parts that overlap, such as the cylinder (y from 0 to 0.18) and the disc (0.15 to 0.25), are
    // counted in full here. The chunk volumes add up their fragments part by part, so the two sums
    // are comparable.
    float whole = 0;
    for (const auto& s : sources)
        whole += MeshCutter::Volume(Soup::FromMesh(*s.Mesh, s.Transform));

    // The box encloses the placed parts: the ring reaches z = 0.09 + 0.045 + 0.014 = 0.149.
    const Mesh::Bounds bounds{{-0.085f, 0, -0.085f}, {0.085f, 0.25f, 0.15f}};
    const auto planes = MeshCutter::RandomPlanes(bounds, 3, 42);
    ASSERT_EQ(planes.size(), 3u);
    const auto again = MeshCutter::RandomPlanes(bounds, 3, 42);
    for (size_t i = 0; i < planes.size(); ++i) {
        EXPECT_NEAR(glm::length(planes[i].Normal), 1.0f, 1e-5f);
        EXPECT_EQ(planes[i].Normal, again[i].Normal) << "the same seed, the same planes";
        EXPECT_EQ(planes[i].Offset, again[i].Offset);
    }

    const auto chunks = MeshCutter::Cut(sources, planes);
    // Three planes can leave at most 2 * 2 * 2 = 8 sides to fall on.
    ASSERT_GE(chunks.size(), 4u);
    EXPECT_LE(chunks.size(), 8u);
    float sum = 0;
    for (const auto& chunk : chunks) {
        EXPECT_GT(chunk.Volume, 0.0f);
        // Four points are the fewest that can span a solid hull.
        EXPECT_GE(chunk.HullPoints.size(), 4u);
        float fragments = 0;
        for (const auto& f : chunk.Fragments) {
            ASSERT_NE(f.Mesh, nullptr);
            // Source is an index into the sources list above, so 2 is the ring.
            EXPECT_GE(f.Source, 0);
            EXPECT_LT(f.Source, 3);
            Soup s{f.Mesh->Positions(), f.Mesh->Normals(), f.Mesh->Uvs(), f.Mesh->Indices()};
            // The convex parts come out closed; the ring may be capped disc-over-hole.
            if (f.Source != 2)
                EXPECT_TRUE(MeshCutter::IsClosed(s));
            fragments += MeshCutter::Volume(s);
        }
        EXPECT_NEAR(fragments, chunk.Volume, chunk.Volume * 1e-3f)
            << "fragments sit around the chunk's centre";
        sum += chunk.Volume;
    }
    EXPECT_NEAR(sum, whole, whole * 0.01f);

    // A floor on the volume drops the slivers and nothing else.
    const auto big = MeshCutter::Cut(sources, planes, whole * 0.05f);
    for (const auto& chunk : big)
        EXPECT_GE(chunk.Volume, whole * 0.05f);
}

} // namespace
} // namespace pz
