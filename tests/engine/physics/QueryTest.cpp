/*
 * Tests the scene queries: box casts, the closest-hit raycast and the raycast that returns every
 * hit. Scenes are laid out along the x axis with boxes one unit wide by default, so an expected
 * distance is the box's centre minus half its width, less the cast box's own reach. The tests also
 * pin down what queries ignore (layers outside the mask, colliders the ray starts in, triggers for
 * box casts), how ties are broken, and when moved transforms become visible.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace pz::test {
namespace {

constexpr int kObjectsLayer = 8;

class QueryTest : public PhysicsFixture {
protected:
    void SetUp() override {
        // The base set-up comes first; the layer name is then registered so that
        // GetMask("Objects") can resolve it to 1 << 8.
        PhysicsFixture::SetUp();
        LayerMask::SetLayerName(kObjectsLayer, "Objects");
    }
};

TEST_F(QueryTest, BoxCastReportsDistancePointNormalAndCollider) {
    GameObject* target = Box("Target", Vector3(3, 0, 0));
    struct Case {
        const char* name;
        Quaternion orientation;
        float expectedDistance;
    };
    // The target's near face is at 3 - 0.5 = 2.5. The aligned box has a half-size of 0.1 and stops
    // at 2.4; the turned one leads with an edge and stops at about 2.359.
    const Case cases[] = {
        {"aligned", Quaternion(1, 0, 0, 0), 2.4f},
        // Turned 45 degrees about y, the 0.2 box reaches 0.1 * sqrt(2) ahead of its centre.
        {"turned", Math::Euler(Vector3(0, 45, 0)), 2.5f - 0.1f * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction has length 2 on purpose: the distance must come back in world units, not
        // in multiples of the direction.
        ASSERT_TRUE(Physics::BoxCast(Vector3(0, 0, 0), Vector3(0.1f), Vector3(2, 0, 0), hit, c.orientation));
        EXPECT_NEAR(hit.Distance, c.expectedDistance, 1e-4f);
        EXPECT_NEAR(hit.Point.x, 2.5f, 1e-4f);
        EXPECT_NEAR(hit.Normal.x, -1.0f, 1e-4f);
        EXPECT_EQ(hit.Collider, target->GetComponent<Collider>());
        EXPECT_EQ(hit.Rigidbody, nullptr);
    }
    RaycastHit hit;
    // A limit of 2.3 ends just short of the 2.4 needed to touch, so the cast finds nothing.
    EXPECT_FALSE(
        Physics::BoxCast(Vector3(0), Vector3(0.1f), Vector3(1, 0, 0), hit, Quaternion(1, 0, 0, 0), 2.3f));
}

TEST_F(QueryTest, BoxCastSkipsTriggersAndLayersOutsideTheMask) {
    // The trigger spans x from 1 to 2, in front of both solid boxes, so a cast that counted
    // triggers would stop there first.
    Volume("Trigger", Vector3(1.5f, 0, 0), Vector3(1));
    Box("Wall", Vector3(3, 0, 0));
    GameObject* prop = Box("Prop", Vector3(5, 0, 0), Vector3(1), 1);
    prop->SetLayer(kObjectsLayer);
    RaycastHit hit;
    // With only the objects layer in the mask the cast goes through the wall and stops at the
    // prop: 5 - 0.5 - 0.1 = 4.4.
    ASSERT_TRUE(Physics::BoxCast(Vector3(0), Vector3(0.1f), Vector3(1, 0, 0), hit, Quaternion(1, 0, 0, 0),
                                 Physics::Infinity, LayerMask::GetMask("Objects")));
    EXPECT_EQ(&hit.Collider->GetGameObject(), prop);
    EXPECT_EQ(hit.Rigidbody, prop->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.Distance, 4.4f, 1e-4f);
    // The default mask includes the wall, which is nearer than the prop, while the trigger is
    // still passed over.
    ASSERT_TRUE(Physics::BoxCast(Vector3(0), Vector3(0.1f), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.Collider->GetGameObject().Name(), "Wall");
}

TEST_F(QueryTest, BoxCastFromTouchingBlocksInwardAndFreesOutward) {
    Box("Prop", Vector3(3, 0, 0));
    RaycastHit hit;
    // The cast box's front face is at 2.4 + 0.1 = 2.5, exactly on the prop's face. Moving in is a
    // hit at distance 0; moving away must not be one, or a touching object could never be pulled
    // free.
    ASSERT_TRUE(Physics::BoxCast(Vector3(2.4f, 0, 0), Vector3(0.1f), Vector3(1, 0, 0), hit));
    EXPECT_NEAR(hit.Distance, 0.0f, 1e-4f);
    EXPECT_FALSE(Physics::BoxCast(Vector3(2.4f, 0, 0), Vector3(0.1f), Vector3(-1, 0, 0), hit));
}

TEST_F(QueryTest, RaycastAllIsSortedWithOneHitPerCollider) {
    // Created out of order, with a trigger and a two-collider body on the ray.
    Box("Far", Vector3(8, 0, 0));
    Box("Near", Vector3(2, 0, 0));
    Volume("Sensor", Vector3(4, 0, 0), Vector3(0.5f));
    GameObject* pair = GameObject::Create("Pair");
    pair->GetTransform().SetPosition(Vector3(6, 0, 0));
    pair->AddComponent<Rigidbody>()->SetKinematic(true);
    for (float x : {-0.5f, 0.5f}) {
        // The comparison converts to 0 or 1, so the part at -0.5 is "Part0" and the one at 0.5 is
        // "Part1".
        GameObject* part = GameObject::Create("Part" + std::to_string(x > 0), &pair->GetTransform());
        part->GetTransform().SetLocalPosition(Vector3(x, 0, 0));
        part->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    }
    Box("Hidden", Vector3(10, 0, 0))->SetLayer(kObjectsLayer);
    Box("Around", Vector3(0, 0, 0), Vector3(0.5f)); // the ray starts inside it

    // The mask removes only the objects layer, which leaves out "Hidden" although it lies within
    // the length of 20.
    const std::vector<RaycastHit> hits = Physics::RaycastAll(
        Vector3(0), Vector3(1, 0, 0), 20, Physics::DefaultRaycastLayers & ~(1 << kObjectsLayer));
    std::vector<std::string> names;
    std::vector<float> distances;
    for (const RaycastHit& h : hits) {
        names.push_back(h.Collider->GetGameObject().Name());
        distances.push_back(h.Distance);
    }
    // The trigger is listed, unlike in a box cast, and the two parts of one body give a hit each.
    // "Around" is absent because the ray starts inside it.
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Sensor", "Part0", "Part1", "Far"}));
    // Near faces: 2 - 0.5, 4 - 0.25, 5.5 - 0.25, 6.5 - 0.25 and 8 - 0.5.
    const std::vector<float> expected{1.5f, 3.75f, 5.25f, 6.25f, 7.5f};
    ASSERT_EQ(distances.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(distances[i], expected[i], 1e-4f) << names[i];
    EXPECT_EQ(hits[2].Rigidbody, pair->GetComponent<Rigidbody>());
    EXPECT_NEAR(hits[0].Point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[0].Normal.x, -1.0f, 1e-4f);
}

// The closest-hit query is RaycastAll's first hit on every mask: layers filtered before and
// after the shape test (a compound body with members on two layers), triggers, a collider the ray
// starts inside, two colliders at the same distance, and a length that stops short.
TEST_F(QueryTest, RaycastGivesTheFirstHitOfRaycastAllOnEveryMask) {
    Box("Around", Vector3(0), Vector3(0.5f)); // the ray starts inside it
    // The name that sorts last is created first, so a tie broken by name would give the wrong
    // twin.
    Box("Twin1", Vector3(3, 0, 0));
    Box("Twin0", Vector3(3, 0, 0)); // registered later, at the same distance
    Volume("Sensor", Vector3(2, 0, 0), Vector3(0.5f));
    GameObject* pair = GameObject::Create("Pair");
    pair->GetTransform().SetPosition(Vector3(6, 0, 0));
    pair->AddComponent<Rigidbody>()->SetKinematic(true);
    for (float x : {-0.5f, 0.5f}) {
        GameObject* part = GameObject::Create("Part" + std::to_string(x > 0), &pair->GetTransform());
        part->GetTransform().SetLocalPosition(Vector3(x, 0, 0));
        part->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
        if (x > 0)
            part->SetLayer(kObjectsLayer);
    }
    Box("Far", Vector3(9, 0, 0))->SetLayer(kObjectsLayer);
    Steps(1);

    struct Case {
        const char* what;
        int mask;
        float length;
        const char* first; // null: nothing
    };
    const int objects = 1 << kObjectsLayer;
    // The sensor's face is at 1.75, so a length of 1.2 reaches nothing. On the objects layer
    // "Part1" at 6.25 comes before "Far" at 8.5.
    const Case cases[] = {
        {"every layer", Physics::AllLayers, 20, "Sensor"},
        {"the default layer only", 1, 20, "Sensor"},
        {"the objects layer: a compound member and a static box", objects, 20, "Part1"},
        {"too short for anything", Physics::AllLayers, 1.2f, nullptr},
        {"no layer", 0, 20, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<RaycastHit> all =
            Physics::RaycastAll(Vector3(0), Vector3(1, 0, 0), c.length, c.mask);
        RaycastHit hit;
        const bool found = Physics::Raycast(Vector3(0), Vector3(1, 0, 0), hit, c.length, c.mask);
        // Both queries must agree on whether there is a hit before all[0] is read below.
        ASSERT_EQ(found, !all.empty());
        if (!c.first) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.Collider->GetGameObject().Name(), c.first);
        EXPECT_EQ(hit.Collider, all[0].Collider);
        EXPECT_EQ(hit.Rigidbody, all[0].Rigidbody);
        EXPECT_NEAR(hit.Distance, all[0].Distance, 1e-6f);
        EXPECT_NEAR(glm::length(hit.Point - all[0].Point), 0.0f, 1e-6f);
        EXPECT_NEAR(glm::length(hit.Normal - all[0].Normal), 0.0f, 1e-6f);
    }
    // Off the sensor, the twins tie: the query names the one registered first, as RaycastAll does.
    RaycastHit hit;
    // At a height of 0.3 the ray clears the sensor and "Around", which reach only 0.25, and meets
    // both twins at 2.5.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0.3f, 0), Vector3(1, 0, 0), hit, 20, 1));
    EXPECT_EQ(hit.Collider->GetGameObject().Name(), "Twin1");
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 0.3f, 0), Vector3(1, 0, 0), 20, 1)[0].Collider, hit.Collider);
}

TEST_F(QueryTest, QueriesSeeCollidersMovedByTheGame) {
    GameObject* box = Box("Box", Vector3(3, 0, 0));
    EXPECT_EQ(Physics::RaycastAll(Vector3(0), Vector3(1, 0, 0)).size(), 1u);
    box->GetTransform().SetPosition(Vector3(0, 5, 0));
    // A moved transform reaches the queries through an explicit sync here, and through a physics
    // step further down.
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::RaycastAll(Vector3(0), Vector3(1, 0, 0)).empty());
    box->GetTransform().SetPosition(Vector3(4, 0, 0));
    Steps(1);
    const auto hits = Physics::RaycastAll(Vector3(0), Vector3(1, 0, 0));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].Distance, 3.5f, 1e-4f);
}

TEST_F(QueryTest, BadArgumentsAndAMissingWorldAreLoggedAndFindNothing) {
    Box("Box", Vector3(3, 0, 0));
    RaycastHit hit;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN must be caught before the cast and logged; the zero direction on the next line also
    // has to give an empty result.
    EXPECT_FALSE(Physics::BoxCast(Vector3(0), Vector3(0.1f), Vector3(nan, 0, 0), hit));
    EXPECT_TRUE(Physics::RaycastAll(Vector3(0), Vector3(0)).empty());
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "Physics.BoxCast: direction or distance is not a number"));

    m_World.reset();
    // Clearing the log here keeps the warnings from the bad arguments out of the count below.
    m_Log->Clear();
    EXPECT_TRUE(Physics::RaycastAll(Vector3(0), Vector3(1, 0, 0)).empty());
    EXPECT_FALSE(Physics::BoxCast(Vector3(0), Vector3(0.1f), Vector3(1, 0, 0), hit));
    Box("Late", Vector3(0));
    // Two queries and a new box all run without a world, yet they share one warning.
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 1) << "no world is reported once";
}

} // namespace
} // namespace pz::test
