/*
 * Tests which contact callbacks a physics step delivers, to whom, and how often. Tests build a
 * small scene with the fixture's helpers, attach recorders (or, in the last one, a component that
 * reacts to the callback), run a fixed number of steps, then read what was collected. Comparing a
 * whole event list checks the order and also rules out repeats. The step counts matter: they must
 * be long enough for the fall to reach the state under test.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace pz::test {
namespace {

using Events = std::vector<std::string>;

class ContactReportTest : public PhysicsFixture {};

TEST_F(ContactReportTest, TriggerEnterAndExitReachBothSidesOnce) {
    // The volume spans y from -0.5 to 0.5 and the ball's lowest point starts at 1.75, so it enters
    // after falling 1.25 m and has left once its centre is below -0.75.
    auto* volume = Volume("Volume", Vector3(0, 0, 0), Vector3(2, 1, 2))->AddComponent<ContactRecorder>();
    auto* ball = Ball("Ball", Vector3(0, 2, 0), 0.25f)->AddComponent<ContactRecorder>();
    Steps(100); // falls through the volume and on into the void
    EXPECT_EQ(volume->m_Events, (Events{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ball->m_Events, (Events{"enter Volume", "exit Volume"}));
    EXPECT_TRUE(volume->m_Collisions.empty());
}

TEST_F(ContactReportTest, CollisionEnterNamesTheOtherOnceWhileResting) {
    GameObject* table = Box("Table", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    table->SetTag("Table");
    auto* tableLog = table->AddComponent<ContactRecorder>();
    GameObject* prop = Box("Prop", Vector3(0, 2, 0), Vector3(0.5f), 2);
    auto* propLog = prop->AddComponent<ContactRecorder>();
    Steps(150); // lands, settles, rests

    // This has to be an assert: the next line takes element 0, which would be out of range if
    // nothing had been recorded.
    ASSERT_EQ(propLog->m_Events, (Events{"hit Table"}));
    const Collision& c = propLog->m_Collisions[0];
    EXPECT_TRUE(c.Collider->GetGameObject().CompareTag("Table"));
    // The table was made without a body, so only the collider identifies it.
    EXPECT_EQ(c.Rigidbody, nullptr);
    EXPECT_EQ(c.ThisCollider, prop->GetComponent<Collider>());
    ASSERT_FALSE(c.Contacts.empty());
    // The normal points from the other object towards the receiver: up for the prop here, down for
    // the table below.
    EXPECT_NEAR(c.Normal.y, 1.0f, 1e-3f);
    // The table's top is at -0.5 + 1/2 = 0.
    EXPECT_NEAR(c.Contacts[0].Point.y, 0.0f, 0.05f);
    // Falling 1.75 m: about 5.9 m/s of approach, seen as the table rising towards the prop.
    EXPECT_NEAR(c.RelativeVelocity.y, std::sqrt(2 * 9.81f * 1.75f), 0.3f);

    ASSERT_EQ(tableLog->m_Events, (Events{"hit Prop"}));
    EXPECT_EQ(tableLog->m_Collisions[0].Rigidbody, prop->GetComponent<Rigidbody>());
    EXPECT_NEAR(tableLog->m_Collisions[0].Normal.y, -1.0f, 1e-3f);
}

TEST_F(ContactReportTest, ARollingBallReportsItsContactOnce) {
    Box("Table", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    GameObject* ball = Ball("Ball", Vector3(0, 0.5f, 0));
    auto* log = ball->AddComponent<ContactRecorder>();
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(3, 0, 0));
    Steps(200);
    EXPECT_GT(ball->GetTransform().Position().x, 5);
    // The contact point travels more than 5 units along the table, yet the pair stays the same, so
    // there is one report.
    EXPECT_EQ(log->m_Events, (Events{"hit Table"}));
}

TEST_F(ContactReportTest, ReportsGoToEnabledComponentsOfColliderAndBodyObjects) {
    Volume("Volume", Vector3(0, 0, 0), Vector3(4, 1, 4));
    GameObject* root = GameObject::Create("Root");
    root->GetTransform().SetPosition(Vector3(0, 2, 0));
    // The body sits on the root and the collider on its child, so one overlap has to reach the
    // recorders of two objects.
    root->AddComponent<Rigidbody>();
    auto* rootLog = root->AddComponent<ContactRecorder>();
    auto* muted = root->AddComponent<ContactRecorder>();
    muted->SetEnabled(false);
    GameObject* part = GameObject::Create("Part", &root->GetTransform());
    part->AddComponent<BoxCollider>()->SetSize(Vector3(0.3f));
    auto* partLog = part->AddComponent<ContactRecorder>();
    Steps(30);
    EXPECT_EQ(rootLog->Count("enter Volume"), 1);
    EXPECT_EQ(partLog->Count("enter Volume"), 1);
    EXPECT_TRUE(muted->m_Events.empty());
}

TEST_F(ContactReportTest, PauseAndResumeKeepOverlapsAndReportNothing) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    auto* top = Volume("TableTop", Vector3(0, 0.5f, 0), Vector3(6, 1, 6))->AddComponent<ContactRecorder>();
    std::vector<Rigidbody*> props;
    std::vector<ContactRecorder*> propLogs;
    for (int i = 0; i < 3; ++i) {
        // The props stand at x = -1.5, 0 and 1.5 with their undersides at 0.05. They start inside
        // the volume, which spans y from 0 to 1, and so enter it before they hit the floor.
        GameObject* p = Box("Prop" + std::to_string(i), Vector3(i * 1.5f - 1.5f, 0.3f, 0), Vector3(0.5f), 1);
        props.push_back(p->GetComponent<Rigidbody>());
        propLogs.push_back(p->AddComponent<ContactRecorder>());
    }
    Steps(100);
    ASSERT_EQ(top->m_Events.size(), 3u);
    ASSERT_EQ(Physics::TriggerOverlaps(*top->GetComponent<Collider>()).size(), 3u);

    for (Rigidbody* rb : props)
        rb->SetKinematic(true); // pause
    Steps(50);
    for (Rigidbody* rb : props)
        rb->SetKinematic(false); // resume
    Steps(50);
    // The three events are the first enters; a pair dropped and found again by the kinematic
    // switch would add to them.
    EXPECT_EQ(top->m_Events.size(), 3u) << "no enter or exit around a pause";
    for (ContactRecorder* log : propLogs)
        EXPECT_EQ(log->m_Events, (Events{"enter TableTop", "hit Floor"}));
    EXPECT_EQ(Physics::TriggerOverlaps(*top->GetComponent<Collider>()).size(), 3u);

    // A collider switched off inside the volume leaves silently and enters again when back on.
    props[0]->GetComponent<Collider>()->SetEnabled(false);
    Steps(5);
    EXPECT_EQ(Physics::TriggerOverlaps(*top->GetComponent<Collider>()).size(), 2u);
    props[0]->GetComponent<Collider>()->SetEnabled(true);
    Steps(5);
    EXPECT_EQ(top->Count("exit Prop0"), 0);
    // One enter from the start and one from switching the collider back on.
    EXPECT_EQ(top->Count("enter Prop0"), 2);
}

// A pickup that switches its trigger off when collected, as stars do.
class Pickup : public Component {
public:
    void OnTriggerEnter(Collider& /*other*/) override {
        ++m_Collected;
        // This runs while the step's reports are being delivered, so a second ball's report for
        // the same trigger may still be waiting.
        GetComponent<Collider>()->SetEnabled(false);
    }
    int m_Collected = 0;
};

TEST_F(ContactReportTest, ACallbackThatDisablesItsTriggerStopsFurtherReports) {
    auto* star = Volume("Star", Vector3(0, 0, 0), Vector3(3, 0.2f, 3))->AddComponent<Pickup>();
    Ball("A", Vector3(-0.5f, 1, 0), 0.2f);
    Ball("B", Vector3(0.5f, 1, 0), 0.2f); // same height: both arrive in the same step
    Steps(40);
    // Both balls fall 0.7 m to the star's top at 0.1; the second report has to be dropped because
    // the first callback disabled the collider.
    EXPECT_EQ(star->m_Collected, 1);
}

} // namespace
} // namespace pz::test
