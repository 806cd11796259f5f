// Resting bodies cost the step almost nothing; these check that one woken by any means is back
// in the simulation in the very step it wakes, and that contacts and overlaps last through sleep.
#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace pz::test {
namespace {

using Events = std::vector<std::string>;
using ForceMode = Rigidbody::ForceMode;

// SleepingBox builds its own floor and runs five seconds, so a test that calls it starts with a
// settled box and needs no floor of its own.
class SleepTest : public PhysicsFixture {
protected:
    // A floor and a box resting on it, asleep.
    Rigidbody* SleepingBox(const Vector3& at = Vector3(0, 0.25f, 0)) {
        Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        Rigidbody* rb = Box("Box", at, Vector3(0.5f), 1)->GetComponent<Rigidbody>();
        Steps(250);
        // ASSERT_TRUE can't be used in a function that returns a value, so a box still awake is
        // reported here and the test goes on.
        EXPECT_TRUE(rb->IsSleeping());
        return rb;
    }
};

// Each case wakes a sleeping box in one way and then runs a single step, so a body that only
// rejoined the simulation in the step after would fail.
TEST_F(SleepTest, ASleepingBodyWokenAnyWayMovesInThatVeryStep) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> wake;
        std::function<void(const Vector3& before, const Vector3& after)> check;
    };
    // The gentlest push here is the velocity of 3: less one step of gravity it lifts the box (3 -
    // 0.196) * 0.02 = 0.056 m, well above the 0.01 asked for.
    const auto rises = [](const Vector3& before, const Vector3& after) {
        EXPECT_GT(after.y, before.y + 0.01f);
    };
    // From a height of 2, one step of gravity drops the box 9.81 * 0.02^2 = 0.004 m to 1.996.
    // Staying at exactly 2 would mean it was placed but not simulated.
    const auto placed = [](const Vector3&, const Vector3& after) {
        EXPECT_NEAR(after.x, 3, 1e-4f);
        EXPECT_GT(after.y, 1.9f);
        EXPECT_LT(after.y, 2.0f) << "and falls from there";
    };
    const Case cases[] = {
        {"transform set by the game", [](Rigidbody& rb) { rb.GetTransform().SetPosition(Vector3(3, 2, 0)); },
         placed},
        {"position set on the body", [](Rigidbody& rb) { rb.SetPosition(Vector3(3, 2, 0)); }, placed},
        {"moved to a place", [](Rigidbody& rb) { rb.MovePosition(Vector3(3, 2, 0)); }, placed},
        {"impulse", [](Rigidbody& rb) { rb.AddForce(Vector3(0, 5, 0), ForceMode::Impulse); }, rises},
        {"force", [](Rigidbody& rb) { rb.AddForce(Vector3(0, 2000, 0)); }, rises},
        {"force at a point",
         [](Rigidbody& rb) { rb.AddForceAtPosition(Vector3(0, 5, 0), rb.Position(), ForceMode::Impulse); },
         rises},
        {"velocity", [](Rigidbody& rb) { rb.SetVelocity(Vector3(0, 3, 0)); }, rises},
        {"spin", [](Rigidbody& rb) { rb.AddTorque(Vector3(0, 500, 0), ForceMode::Acceleration); },
         [](const Vector3&, const Vector3&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        Rigidbody* rb = SleepingBox();
        const Vector3 before = rb->Position();
        const Quaternion turn = rb->Rotation();
        const uint64_t writes = rb->GetTransform().ChangeCount();
        c.wake(*rb);
        Steps(1);
        EXPECT_FALSE(rb->IsSleeping());
        EXPECT_GT(rb->GetTransform().ChangeCount(), writes) << "written after the step";
        c.check(before, rb->Position());
        // The check callback sees positions only, so the turn is tested here. At most 500 * 0.02 =
        // 10 rad/s turns the box by 0.2 rad, and the dot product of the two rotations is then
        // cos(0.1) = 0.995.
        if (std::string(c.name) == "spin")
            EXPECT_LT(std::abs(glm::dot(turn, rb->Rotation())), 1 - 1e-6f) << "turned in that step";
        Destroy(&rb->GetGameObject());
        Destroy(GameObject::Find("Floor"));
        Steps(1);
    }
}

TEST_F(SleepTest, AKinematicPusherWakesASleepingBodyAndMovesItAtOnce) {
    Rigidbody* box = SleepingBox();
    Rigidbody* pusher = Box("Pusher", Vector3(-1, 0.25f, 0), Vector3(0.5f), 1)->GetComponent<Rigidbody>();
    pusher->SetKinematic(true);
    bool woke = false;
    // The faces start 0.5 apart and close by 0.02 a step, so contact comes near step 25 of 40. The
    // pusher ends at -0.2 with its front face at 0.05, which puts the box's centre at about 0.3.
    for (int i = 1; i <= 40; ++i) {
        const bool asleep = box->IsSleeping();
        const uint64_t writes = box->GetTransform().ChangeCount();
        pusher->MovePosition(Vector3(-1 + 0.02f * i, 0.25f, 0));
        Steps(1);
        if (asleep && !box->IsSleeping()) {
            woke = true;
            EXPECT_GT(box->GetTransform().ChangeCount(), writes) << "written in the step it woke";
        }
    }
    EXPECT_TRUE(woke);
    EXPECT_GT(box->Position().x, 0.2f) << "pushed along";
}

TEST_F(SleepTest, ABodyHitWhileAsleepIsWokenWrittenAndSeenAtRest) {
    Rigidbody* box = SleepingBox();
    auto* log = box->GetGameObject().AddComponent<ContactRecorder>();
    Ball("Ball", Vector3(0, 2, 0), 0.2f);
    // Bullet wakes the box as the ball comes near; in that step the box is written again.
    bool woke = false;
    // Stops at the first hit, so the last recorded collision is the ball's first touch and not a
    // later bounce.
    for (int i = 0; i < 60 && log->Count("hit Ball") == 0; ++i) {
        const uint64_t writes = box->GetTransform().ChangeCount();
        const bool asleep = box->IsSleeping();
        Steps(1);
        if (asleep && !box->IsSleeping()) {
            woke = true;
            EXPECT_GT(box->GetTransform().ChangeCount(), writes) << "written in the step it woke";
        } else if (box->IsSleeping()) {
            EXPECT_EQ(box->GetTransform().ChangeCount(), writes) << "not written while asleep";
        }
    }
    EXPECT_TRUE(woke);
    ASSERT_EQ(log->Count("hit Ball"), 1);
    EXPECT_FALSE(box->IsSleeping());
    // The box was at rest when hit: the approach is the ball's own fall of 1.3 m.
    const Collision& hit = log->m_Collisions.back();
    // The ball's underside falls from 1.8 to the box's top at 0.5, giving sqrt(2 * 9.81 * 1.3) =
    // 5.05 m/s. The sign is negative because the velocity is the ball's relative to the box.
    EXPECT_NEAR(hit.RelativeVelocity.y, -std::sqrt(2 * 9.81f * 1.3f), 0.3f);
    EXPECT_NEAR(hit.RelativeVelocity.x, 0, 1e-3f);
    EXPECT_EQ(log->Count("hit Floor"), 0) << "on the floor all along: woken, it reports no new contact";
}

TEST_F(SleepTest, ContactsAndOverlapsLastThroughSleep) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    auto* zone = Volume("Zone", Vector3(0, 0.5f, 0), Vector3(2, 1, 2))->AddComponent<ContactRecorder>();
    GameObject* box = Box("Box", Vector3(0, 0.25f, 0), Vector3(0.5f), 1);
    auto* log = box->AddComponent<ContactRecorder>();
    // A second resting box far from everything, so that some steps have nothing awake.
    Box("Far", Vector3(8, 0.25f, 8), Vector3(0.5f), 1);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    Steps(400);
    ASSERT_TRUE(rb->IsSleeping());
    EXPECT_EQ(zone->m_Events, (Events{"enter Box"}));
    EXPECT_EQ(log->Count("enter Zone"), 1);
    EXPECT_EQ(log->Count("hit Floor"), 1);
    // Two events in total, the zone and the floor: falling asleep must not look like leaving, nor
    // a later step like entering again.
    EXPECT_EQ(log->m_Events.size(), 2u);
    const auto overlaps = Physics::TriggerOverlaps(*zone->GetComponent<Collider>());
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(overlaps[0], box->GetComponent<Collider>());

    // Woken by a nudge that keeps it on the floor and in the zone: nothing new to report.
    rb->AddForce(Vector3(0.5f, 0, 0), ForceMode::VelocityChange);
    Steps(250);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(zone->m_Events, (Events{"enter Box"}));
    EXPECT_EQ(log->m_Events.size(), 2u);

    // Moved out of the zone while asleep: the exit comes in the next step.
    box->GetTransform().SetPosition(Vector3(4, 0.25f, 0));
    Steps(1);
    EXPECT_EQ(zone->m_Events, (Events{"enter Box", "exit Box"}));
    EXPECT_TRUE(Physics::TriggerOverlaps(*zone->GetComponent<Collider>()).empty());
}

TEST_F(SleepTest, AMovingTriggerFindsSleepingBodies) {
    Rigidbody* box = SleepingBox();
    GameObject* sweeper = Box("Sweeper", Vector3(-3, 0.3f, 0), Vector3(0.5f), 1); // clear of the floor
    sweeper->GetComponent<Collider>()->SetTrigger(true);
    Rigidbody* carrier = sweeper->GetComponent<Rigidbody>();
    carrier->SetKinematic(true);
    auto* log = sweeper->AddComponent<ContactRecorder>();
    // Sweeps from x = -3 to 3. The boxes overlap while their centres are less than 0.5 apart in x,
    // so the sweeper meets the sleeping box and leaves it again, and being a trigger it doesn't
    // push it.
    for (int i = 1; i <= 60; ++i) {
        carrier->MovePosition(Vector3(-3 + 0.1f * i, 0.3f, 0));
        Steps(1);
    }
    EXPECT_EQ(log->Count("enter Box"), 1);
    EXPECT_EQ(log->Count("exit Box"), 1);
    EXPECT_EQ(Physics::TriggerOverlaps(*sweeper->GetComponent<Collider>()).size(), 0u);
    EXPECT_NEAR(box->Position().x, 0, 1e-3f);
}

TEST_F(SleepTest, ASleepingBodyFollowsAParentMovedByTheGame) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    GameObject* holder = GameObject::Create("Holder");
    GameObject* box = Box("Box", Vector3(0, 0.25f, 0), Vector3(0.5f), 1);
    box->GetTransform().SetParent(&holder->GetTransform());
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    Steps(250);
    ASSERT_TRUE(rb->IsSleeping());
    // Only the parent is touched, so the step must notice that the child's world pose changed. The
    // box is carried to 3 + 0.25 = 3.25 and falls about 0.004 in the step, hence the limits 3 and
    // 3.25.
    holder->GetTransform().SetPosition(Vector3(2, 3, 0));
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(box->GetTransform().Position().x, 2, 1e-4f);
    EXPECT_GT(box->GetTransform().Position().y, 3.0f);
    EXPECT_LT(box->GetTransform().Position().y, 3.25f);
}

TEST_F(SleepTest, ABodyWithoutCollidersCanBeRemovedWhileOthersRest) {
    Rigidbody* resting = SleepingBox();
    GameObject* bare = GameObject::Create("Bare");
    bare->GetTransform().SetPosition(Vector3(5, 5, 0));
    bare->AddComponent<Rigidbody>();
    // Two steps first, so the bare body has been through the simulation before it goes.
    Steps(2);
    Destroy(bare);
    Steps(3); // the step after must not visit the freed body
    EXPECT_TRUE(resting->IsSleeping());
    // Waking the box makes the next step simulate a body again after the removal.
    resting->WakeUp();
    Steps(1);
    EXPECT_FALSE(resting->IsSleeping());
}

} // namespace
} // namespace pz::test
