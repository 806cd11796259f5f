/*
 * Checks collider shapes against worked-out numbers, and checks how bad shape and body values are
 * handled. The first test builds one object per case, compares its bounds, then casts a ray at it,
 * so the reported bounds and the shape that queries hit are tested separately. The second reads
 * back what the setters kept and looks for the warnings in the log.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace pz::test {
namespace {

class ColliderTest : public PhysicsFixture {};

// Bounds and the simulated shape must agree: a ray along -x meets each shape where its bounds say.
TEST_F(ColliderTest, BoundsAndShapesAgreeUnderRotationAndScale) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> build;
        Vector3 center, extents;
        float hitX; // where a ray along -x through (., 0.1, 0.1) enters the shape
    };
    const Case cases[] = {
        {"box turned",
         [](GameObject& go) {
             // A quarter turn about z swings the length of 2 from x to y, leaving a half width of
             // 0.5 along the ray.
             go.GetTransform().SetEulerAngles(Vector3(0, 0, 90));
             go.AddComponent<BoxCollider>()->SetSize(Vector3(2, 1, 1));
         },
         Vector3(0), Vector3(0.5f, 1, 0.5f), 0.5f},
        {"box scaled with centre",
         [](GameObject& go) {
             // The scale applies to the centre as well as the size: the centre moves from 0.5 to 1
             // and the half width grows to 1, so the far face is at 2.
             go.GetTransform().SetLocalScale(Vector3(2, 1, 1));
             go.AddComponent<BoxCollider>()->SetCenter(Vector3(0.5f, 0, 0));
         },
         Vector3(1, 0, 0), Vector3(1, 0.5f, 0.5f), 2},
        {"sphere scaled",
         [](GameObject& go) {
             // A sphere stays round, so the largest scale, 3, applies on each axis: radius 0.5
             // becomes 1.5. The ray is off centre by 0.1 in y and z, which takes 0.01 + 0.01 from
             // the squared radius.
             go.GetTransform().SetLocalScale(Vector3(1, 3, 1));
             go.AddComponent<SphereCollider>();
         },
         Vector3(0), Vector3(1.5f), std::sqrt(1.5f * 1.5f - 0.02f)},
        {"capsule along x",
         [](GameObject& go) {
             // The height includes the caps, so the cap centre sits at 4 / 2 - 0.5 = 1.5 and the
             // ray enters the round end just beyond it.
             auto* c = go.AddComponent<CapsuleCollider>();
             c->SetAxis(CapsuleCollider::Direction::X);
             c->SetHeight(4);
         },
         Vector3(0), Vector3(2, 0.5f, 0.5f), 1.5f + std::sqrt(0.25f - 0.02f)},
        {"cylinder turned to z",
         [](GameObject& go) {
             // With the axis along z, only the ray's y offset counts against the radius, hence
             // 0.01 and not 0.02.
             go.GetTransform().SetEulerAngles(Vector3(90, 0, 0));
             go.AddComponent<CylinderCollider>();
         },
         Vector3(0), Vector3(0.5f, 0.5f, 1), std::sqrt(0.25f - 0.01f)},
        {"hull",
         [](GameObject& go) {
             // The ray meets the slanted face x + y + z = 1, at x = 1 - 0.1 - 0.1 = 0.8, well
             // inside the bounds' face at 1.
             go.AddComponent<ConvexHullCollider>()->SetPoints(
                 {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)});
         },
         Vector3(0.5f), Vector3(0.5f), 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        c.build(*go);
        const Bounds b = go->GetComponent<Collider>()->GetBounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.Center[i], c.center[i], 1e-5f) << "axis " << i;
            EXPECT_NEAR(b.Extents[i], c.extents[i], 1e-5f) << "axis " << i;
        }
        const auto hits = Physics::RaycastAll(Vector3(10, 0.1f, 0.1f), Vector3(-1, 0, 0));
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(hits[0].Point.x, c.hitX, 0.01f);
        Destroy(go);
        // The next case expects exactly one hit, so this object must be gone before its ray is
        // cast.
        Steps(1);
    }
}

TEST_F(ColliderTest, BadShapeAndBodyValuesAreRefusedWithAWarning) {
    GameObject* go = Box("Box", Vector3(0), Vector3(1), 2);
    auto* box = go->GetComponent<BoxCollider>();
    // Size and material are corrected, not dropped: -2 becomes 2, and the material values -1 and 3
    // are clamped to 0 and 1.
    box->SetSize(Vector3(-2, 1, 1));
    EXPECT_EQ(box->Size(), Vector3(2, 1, 1));
    box->SetMaterial(PhysicsMaterial{-1, 3});
    EXPECT_EQ(box->Material(), (PhysicsMaterial{0, 1}));
    auto* rb = go->GetComponent<Rigidbody>();
    // Here the old values stay: the mass of 2 given to Box, and zero velocity.
    rb->SetMass(0);
    rb->SetVelocity(Vector3(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(rb->Mass(), 2);
    EXPECT_EQ(rb->Velocity(), Vector3(0));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "size is negative"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "mass must be positive"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "velocity is not a number"));

    go->AddComponent<ConvexHullCollider>(); // no points yet: left out, with a note
    Steps(1);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "has no shape"));
}

} // namespace
} // namespace pz::test
