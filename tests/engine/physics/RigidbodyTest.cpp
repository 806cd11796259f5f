/*
 * Builds small scenes of boxes, balls and compound bodies, steps the simulation and compares
 * velocities, poses, sleep state and ray hits with values worked out from formulas. A step is 0.02
 * s, so fifty make one second. Changes made to a Rigidbody or Transform feed the next call of
 * Steps and the results are read afterwards; some checks read them with no step between, to show
 * that a change is immediate. DeterminismTest runs the same seeded pile twice and compares the
 * floats.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace pz::test {
namespace {

using ForceMode = Rigidbody::ForceMode;

class RigidbodyTest : public PhysicsFixture {};

// Each mode gets a fresh pair of boxes, one pushed and one twisted, so that linear and angular
// answers can't mix. With an input of 2, Force gives 2 / 4 * 0.02 = 0.01 m/s and Impulse 2 / 4 =
// 0.5 m/s, while the other two modes leave mass and inertia out.
TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirFormulasSay) {
    // A unit cube of mass 4 in free fall: inertia 4/6 about every axis; one step of 0.02 s.
    const float mass = 4, inertia = mass / 6, dt = 0.02f;
    struct Case {
        const char* name;
        ForceMode mode;
        float linear;  // expected x velocity from a force of 2 along x
        float angular; // expected z spin from a torque of 2 about z
    };
    const Case cases[] = {
        {"force", ForceMode::Force, 2 / mass * dt, 2 / inertia * dt},
        {"acceleration", ForceMode::Acceleration, 2 * dt, 2 * dt},
        {"impulse", ForceMode::Impulse, 2 / mass, 2 / inertia},
        {"velocity change", ForceMode::VelocityChange, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* linear = Box("Linear", Vector3(0, 10, 0), Vector3(1), mass)->GetComponent<Rigidbody>();
        Rigidbody* angular = Box("Angular", Vector3(5, 10, 0), Vector3(1), mass)->GetComponent<Rigidbody>();
        linear->AddForce(Vector3(2, 0, 0), c.mode);
        angular->AddTorque(Vector3(0, 0, 2), c.mode);
        Steps(1);
        EXPECT_NEAR(linear->Velocity().x, c.linear, 1e-5f);
        EXPECT_NEAR(linear->Velocity().y, -9.81f * dt, 1e-5f);
        EXPECT_NEAR(angular->AngularVelocity().z, c.angular, c.angular * 2e-3f); // angular damping
        // No force is added before this step, so a Force that stayed in the body would bring the x
        // velocity to 0.02 instead of 0.01.
        Steps(1);
        EXPECT_NEAR(linear->Velocity().x, c.linear, 1e-5f) << "a force acts for one step only";
        Destroy(&linear->GetGameObject());
        Destroy(&angular->GetGameObject());
        Steps(1);
    }
}

TEST_F(RigidbodyTest, ForceAtAPointAlsoTurnsTheBody) {
    const float mass = 4, inertia = mass / 6;
    Rigidbody* rb = Box("Box", Vector3(0, 10, 0), Vector3(1), mass)->GetComponent<Rigidbody>();
    // The impulse acts one unit to the side of the centre, so it pushes and turns. No step
    // follows: both velocities must change within the call, to 2 / 4 = 0.5 along z and -2 / (4 /
    // 6) = -3 about y.
    rb->AddForceAtPosition(Vector3(0, 0, 2), Vector3(1, 10, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().z, 2 / mass, 1e-5f);
    // r x J = (1, 0, 0) x (0, 0, 2) = (0, -2, 0)
    EXPECT_NEAR(rb->AngularVelocity().y, -2 / inertia, 1e-4f);

    Rigidbody* still = Box("Still", Vector3(5, 10, 0), Vector3(1), mass)->GetComponent<Rigidbody>();
    still->SetKinematic(true);
    still->AddForce(Vector3(100, 0, 0), ForceMode::VelocityChange);
    Steps(5);
    EXPECT_EQ(still->GetTransform().Position(), Vector3(5, 10, 0)) << "kinematic bodies ignore forces";
}

// Both materials of a pair count equally. Bounce 1 against 0 averages to 0.5, so the ball leaves
// at half its landing speed, and as height goes with the square of speed it climbs back to a
// quarter of the drop.
TEST_F(RigidbodyTest, MaterialsSetBounceAndSlideAveragingBothSides) {
    struct Case {
        const char* name;
        float ballBounce, floorBounce;
        float minRise, maxRise; // rebound height as a share of the drop
    };
    const Case cases[] = {
        {"both bouncy", 1, 1, 0.85f, 1.05f},
        {"one bouncy: half the speed back", 1, 0, 0.2f, 0.3f},
        {"dead", 0, 0, 0, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10))
            ->GetComponent<Collider>()
            ->SetMaterial(PhysicsMaterial{0.6f, c.floorBounce});
        GameObject* ball = Ball("Ball", Vector3(0, 2.25f, 0), 0.25f);
        ball->GetComponent<Collider>()->SetMaterial(PhysicsMaterial{0.6f, c.ballBounce});
        Rigidbody* rb = ball->GetComponent<Rigidbody>();
        float rise = 0;
        bool bounced = false;
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            // Stays set after the first clear upward speed. Without it the starting height would
            // count as the rise and each case would read 1; a ball that never exceeds 0.5 m/s
            // leaves the rise at 0.
            bounced = bounced || rb->Velocity().y > 0.5f;
            if (bounced)
                rise = std::max(rise, rb->Position().y - 0.25f);
        }
        EXPECT_GE(rise / 2, c.minRise);
        EXPECT_LE(rise / 2, c.maxRise);
    }

    // Without friction a pushed box keeps sliding; with it, it stops.
    NewWorld();
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40))->GetComponent<Collider>()->SetMaterial({0, 0});
    GameObject* ice = Box("Ice", Vector3(0, 0.25f, 0), Vector3(0.5f), 1);
    ice->GetComponent<Collider>()->SetMaterial({0, 0});
    GameObject* rough = Box("Rough", Vector3(0, 0.25f, 5), Vector3(0.5f), 1);
    rough->GetComponent<Collider>()->SetMaterial({1.2f, 0}); // averages to 0.6 with the floor
    for (GameObject* go : {ice, rough})
        go->GetComponent<Rigidbody>()->SetVelocity(Vector3(3, 0, 0));
    Steps(50);
    // Without friction the box covers 3 m/s * 1 s = 3 m. The rough one stops after v^2 / (2 *
    // friction * g) = 9 / 11.77 = 0.76 m, in about half a second.
    EXPECT_NEAR(ice->GetTransform().Position().x, 3.0f, 0.1f);
    EXPECT_NEAR(rough->GetTransform().Position().x, 9.0f / (2 * 0.6f * 9.81f), 0.15f);
}

TEST_F(RigidbodyTest, KinematicMovesCarryTouchingBodiesAndTeleportsDoNot) {
    Rigidbody* platform =
        Box("Platform", Vector3(0, 0, 0), Vector3(4, 0.2f, 4), 1)->GetComponent<Rigidbody>();
    platform->SetKinematic(true);
    Rigidbody* prop = Box("Prop", Vector3(0, 0.35f, 0), Vector3(0.5f), 1)->GetComponent<Rigidbody>();
    Steps(50);
    const float start = prop->Position().x;
    for (int i = 1; i <= 10; ++i) {
        platform->MovePosition(Vector3(0.01f * i, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(platform->Position().x, 0.1f, 1e-6f) << "the transform follows the move";
    EXPECT_GT(prop->Position().x - start, 0.05f);

    Steps(20); // let the prop stop sliding
    const float before = prop->Position().x;
    for (int i = 1; i <= 10; ++i) {
        platform->GetTransform().SetPosition(Vector3(0.1f + 0.01f * i, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(prop->Position().x, before, 0.005f);
}

TEST_F(RigidbodyTest, TeleportsByTheGameAreFollowed) {
    Rigidbody* rb = Ball("Ball", Vector3(0, 5, 0))->GetComponent<Rigidbody>();
    Steps(10);
    // The jump is made on the Transform, not the body. The next step must take it in before
    // simulating, or the falling pose near y = 5 would be written back over it.
    rb->GetTransform().SetPosition(Vector3(3, 20, 0));
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 3, 1e-5f);
    EXPECT_GT(rb->Position().y, 19.5f);
    // No step is run before the ray, so the collision shape has to move within SetPosition itself.
    rb->SetPosition(Vector3(-3, 0, 0));
    EXPECT_EQ(Physics::RaycastAll(Vector3(-3, 5, 0), Vector3(0, -1, 0)).size(), 1u)
        << "queries see it at once";
}

TEST_F(RigidbodyTest, RestingBodiesSleepAndForcesWakeThem) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    Rigidbody* rb = Box("Prop", Vector3(0, 0.5f, 0), Vector3(0.5f), 1)->GetComponent<Rigidbody>();
    Steps(250);
    ASSERT_TRUE(rb->IsSleeping());
    const uint64_t changes = rb->GetTransform().ChangeCount();
    Steps(10);
    EXPECT_EQ(rb->GetTransform().ChangeCount(), changes) << "a sleeping body is not written";
    rb->AddForce(Vector3(0, 50, 0), ForceMode::Impulse);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(5);
    EXPECT_GT(rb->Position().y, 0.5f);
}

TEST_F(RigidbodyTest, SeveralCollidersUnderOneBodyActAsOne) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    // A dumbbell: two cubes 2 apart joined by nothing but their common body.
    GameObject* root = GameObject::Create("Dumbbell");
    root->GetTransform().SetPosition(Vector3(0, 1, 0));
    Rigidbody* rb = root->AddComponent<Rigidbody>();
    std::vector<BoxCollider*> ends;
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = GameObject::Create("End", &root->GetTransform());
        end->GetTransform().SetLocalPosition(Vector3(x, 0, 0));
        ends.push_back(end->AddComponent<BoxCollider>());
        ends.back()->SetSize(Vector3(x > 0 ? 0.5f : 1.0f)); // the left end holds 8 times the volume
    }
    EXPECT_EQ(ends[0]->AttachedRigidbody(), rb);
    // Mass follows volume: the centre sits 8/9 of the way towards the big end.
    EXPECT_NEAR(rb->WorldCenterOfMass().x, -1 + 2.0f / 9, 1e-4f);
    // The centre of mass at x = -0.78 lies over the big cube's base, which spans -1.5 to -0.5, so
    // the dumbbell stays level with its small end in the air.
    Steps(100);
    EXPECT_NEAR(root->GetTransform().Position().y, 0.5f, 0.02f) << "rests on the big end";

    // Only the right end still counts, so the centre moves to local (1, 0, 0) without a step. It
    // is compared in world space because the body has fallen since it was placed.
    ends[0]->SetEnabled(false);
    EXPECT_NEAR(rb->WorldCenterOfMass().x, root->GetTransform().TransformPoint(Vector3(1, 0, 0)).x, 1e-3f);
}

TEST_F(RigidbodyTest, AColliderReparentedOntoABodyBecomesPartOfIt) {
    GameObject* body = Ball("Body", Vector3(0, 5, 0), 0.2f);
    GameObject* loose = Box("Loose", Vector3(3, 5, 0), Vector3(0.5f));
    Steps(1);
    loose->GetTransform().SetParent(&body->GetTransform());
    Steps(1);
    // Read after the step, since the box now falls with the ball. A single hit shows that
    // reparenting didn't leave the box registered twice.
    const Vector3 at = loose->GetTransform().Position();
    const auto hits = Physics::RaycastAll(at + Vector3(0, 2, 0), Vector3(0, -1, 0), 3);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Rigidbody, body->GetComponent<Rigidbody>());
}

TEST_F(RigidbodyTest, CollidersOfOneBodyKeepTheirOwnMaterials) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10))->GetComponent<Collider>()->SetMaterial({0.6f, 1});
    // Two balls on a bar, dropped level: a bouncy end and a dead end make the bar tip over.
    auto drop = [&](float leftBounce, float x) {
        GameObject* bar = GameObject::Create("Bar");
        bar->GetTransform().SetPosition(Vector3(x, 1.25f, 0));
        Rigidbody* rb = bar->AddComponent<Rigidbody>();
        for (float side : {-1.0f, 1.0f}) {
            GameObject* end = GameObject::Create("End", &bar->GetTransform());
            end->GetTransform().SetLocalPosition(Vector3(side, 0, 0));
            auto* ball = end->AddComponent<SphereCollider>();
            ball->SetRadius(0.25f);
            ball->SetMaterial({0.6f, side < 0 ? leftBounce : 1.0f});
        }
        return rb;
    };
    Rigidbody* even = drop(1, -3);
    Rigidbody* mixed = drop(0, 3);
    // The balls fall 1 m in about 0.45 s, so 0.6 s ends soon after landing. The dead end averages
    // to 0.5 with the floor and the other to 1; one material for the whole bar would leave it
    // level.
    Steps(30);
    EXPECT_LT(std::abs(even->AngularVelocity().z), 0.05f);
    EXPECT_GT(std::abs(mixed->AngularVelocity().z), 0.5f);
}

TEST_F(RigidbodyTest, FixedJointHoldsBodiesTogetherAndToTheWorld) {
    Rigidbody* a = Box("A", Vector3(0, 5, 0), Vector3(0.5f), 1)->GetComponent<Rigidbody>();
    Rigidbody* b = Box("B", Vector3(1, 5, 0), Vector3(0.5f), 3)->GetComponent<Rigidbody>();
    a->GetGameObject().AddComponent<FixedJoint>()->SetConnectedBody(b);
    a->SetAngularVelocity(Vector3(0, 0, 3));
    Rigidbody* hung = Box("Hung", Vector3(5, 5, 0), Vector3(0.5f), 1)->GetComponent<Rigidbody>();
    // With no connected body set, the joint holds the box to the world where it is.
    hung->GetGameObject().AddComponent<FixedJoint>();
    Steps(50);
    const Transform& ta = a->GetTransform();
    const Vector3 local = ta.InverseTransformPoint(b->GetTransform().Position());
    EXPECT_NEAR(local.x, 1, 0.01f);
    EXPECT_NEAR(local.y, 0, 0.01f);
    // Fifty steps of free fall, integrated step by step: 9.81 * 0.02^2 * (1 + 2 + ... + 50).
    const float centreY = (ta.Position().y * 1 + b->Position().y * 3) / 4;
    EXPECT_NEAR(centreY, 5 - 9.81f * 0.0004f * 1275, 0.02f) << "the pair falls freely";
    // A quaternion and its negative are the same rotation, so the absolute dot product is 1 when
    // the boxes are aligned.
    EXPECT_NEAR(std::abs(glm::dot(ta.Rotation(), b->GetTransform().Rotation())), 1, 1e-3f);
    EXPECT_NEAR(hung->Position().y, 5, 0.01f);
}

TEST_F(RigidbodyTest, LayerCollisionMatrixLetsLayersPass) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    Ball("Stays", Vector3(-2, 1, 0))->SetLayer(0);
    Ball("Passes", Vector3(2, 1, 0))->SetLayer(9);
    // Set after the balls exist, so it must also hold for bodies already in the world. The query
    // below swaps the layers because the setting belongs to the unordered pair.
    Physics::IgnoreLayerCollision(0, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    Steps(60);
    EXPECT_NEAR(GameObject::Find("Stays")->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_LT(GameObject::Find("Passes")->GetTransform().Position().y, -2.0f);
}

class DeterminismTest : public PhysicsFixture {
protected:
    // Poses of a pile of tumbling props after two seconds, in a fresh world.
    std::vector<float> RunPile() {
        // The result holds 7 floats for each of 30 props, position then quaternion, in creation
        // order, so index 1 is the first prop's height.
        NewWorld();
        Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
        // Seeded again for each run; otherwise the second would draw different places and angles.
        Random::InitState(7);
        std::vector<GameObject*> objects;
        for (int i = 0; i < 30; ++i) {
            GameObject* go = GameObject::Create("Prop");
            go->GetTransform().SetPosition(
                Vector3(Random::Range(-1.0f, 1.0f), 1 + i * 0.3f, Random::Range(-1.0f, 1.0f)));
            go->GetTransform().SetEulerAngles(
                Vector3(Random::Range(0.0f, 90.0f), Random::Range(0.0f, 90.0f), 0));
            if (i % 2)
                go->AddComponent<BoxCollider>()->SetSize(Vector3(0.4f, 0.2f, 0.3f));
            else
                go->AddComponent<SphereCollider>()->SetRadius(0.15f);
            go->AddComponent<Rigidbody>();
            objects.push_back(go);
        }
        Steps(100);
        std::vector<float> out;
        for (GameObject* go : objects) {
            const Vector3 p = go->GetTransform().Position();
            const Quaternion q = go->GetTransform().Rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
            Destroy(go);
        }
        Steps(1);
        return out;
    }
};

TEST_F(DeterminismTest, TwoRunsGiveIdenticalPosesBitForBit) {
    const std::vector<float> a = RunPile();
    const std::vector<float> b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // Two runs that fell through the floor alike would also match; after 2 s of free fall this
    // prop would be near -19.
    EXPECT_GT(a[1], -0.5f) << "the pile landed on the floor";
}

} // namespace
} // namespace pz::test
