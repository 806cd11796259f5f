/*
 * Runs props, the paw and the table's detector through simulated physics and checks the contacts,
 * awards and flight state that come out. A test builds its scene with the fixture's helpers, moves
 * bodies straight through their Rigidbody, steps the engine, and then reads ObjectDetector's
 * static counters or the captions in the play session. Steps(n) advances n physics steps of 0.02
 * s, so frame counts stand for durations. Tests that loop over cases destroy their objects and
 * step once more before the next case, because destruction only takes effect at the end of a
 * frame.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "content/rooms/RoomContent.h"
#include "engine/core/Math.h"
#include "engine/physics/CylinderCollider.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/PhysicsActivator.h"
#include "tests/game/gameplay/PropFixture.h"

namespace pz::test {
namespace {

class PropPhysicsTest : public PropFixture {
protected:
    // Sweeps the paw from beside the prop into it for one physics step, then lets it rest.
    void Jab(PawDriver& paw, GameObject* prop, float fromX = -0.3f, float intoX = 0.2f) {
        // The position is copied before the push, so the target stays fixed in the world and does
        // not run ahead of the prop as it starts to move.
        const Vector3 base = prop->GetTransform().Position();
        // Height 0.1 is the middle of a default 0.2 prop standing on the table, so the sweep along
        // x meets its side face squarely.
        paw.GetGameObject().GetComponent<Rigidbody>()->SetPosition({base.x + fromX, 0.1f, base.z});
        paw.m_Target = [base, intoX] { return Vector3(base.x + intoX, 0.1f, base.z); };
        Steps(1);
        // With an empty target PawDriver::FixedUpdate returns early, so the paw stays where the
        // sweep left it and makes no further contact by itself.
        paw.m_Target = nullptr;
    }
};

// MoveTo is called directly here while the driver's target stays empty, so both sweeps start from
// the paw's resting place at x 0.
TEST_F(PropPhysicsTest, PawSweepStopsJustShortOfThePropAndPushesIt) {
    Table();
    GameObject* prop = Prop("Mug", {0.5f, 0, 0});
    PawDriver* paw = Paw({0, 0.1f, 0});
    Steps(1);

    // Nothing in the way: the target exactly.
    const Vector3 free(0.1f, 0.1f, 0.5f);
    // Exact equality is intended: an unobstructed sweep must hand back the target itself, not a
    // point shortened by the contact gap.
    EXPECT_EQ(paw->m_Paw->MoveTo(free, 100), free);

    // The prop's face is at x 0.4 and the paw's half size is 0.05.
    const Vector3 reached = paw->m_Paw->MoveTo({0.7f, 0.1f, 0}, 100);
    // The prop is 0.2 wide at x 0.5, so its near face is at 0.4. Less the paw's half size that
    // gives 0.35, and the sweep keeps a further gap of 0.001, ending at 0.349.
    EXPECT_NEAR(reached.x, 0.4f - 0.05f - 0.001f, 1e-4f);
    EXPECT_NEAR(reached.y, 0.1f, 1e-5f);
    Steps(1);
    EXPECT_GT(Body(prop).Velocity().x, 0.5f) << "pushed harder the further the target lies beyond it";
    EXPECT_EQ(paw->m_Paw->ContactCount(), 1u);
    EXPECT_EQ(Awarded("Jab"), 1);
}

TEST_F(PropPhysicsTest, TouchesScoreJabsWithACombo) {
    // The interaction events are looked up in the log below. The flag is static, and TearDown sets
    // it back to false for the next test.
    GA::Initialized = true;
    const auto designEvents = [this](const std::string& name) {
        int n = 0;
        for (const auto& [level, line] : m_Log->Lines())
            n += line.find("CustomEvent(" + name + ":0000)") != std::string::npos;
        return n;
    };
    struct Case {
        int gapFrames;
        int secondCombo;
    };
    // 1.4 s apart the second touch continues the combo; 1.6 s apart it starts a new one.
    for (const Case c : {Case{70, 2}, Case{80, 1}}) {
        // Jab takes one step itself, so with gapFrames - 1 steps in between the second touch lands
        // exactly gapFrames steps after the first: 70 * 0.02 = 1.4 s, 80 * 0.02 = 1.6 s.
        SCOPED_TRACE(c.gapFrames);
        GameObject* table = Table();
        GameObject* a = Prop("A", {-0.5f, 0, -0.4f});
        GameObject* b = Prop("B", {-0.5f, 0, 0.4f});
        PawDriver* paw = Paw({-1, 0.1f, 0});
        Steps(2);
        // Events of an earlier case would otherwise be added to the counts checked at the end of
        // this one.
        m_Log->Clear();

        Jab(*paw, a);
        EXPECT_EQ(paw->m_Paw->JabCombo(), 1);
        EXPECT_EQ(paw->m_Paw->TouchedObject(), a);
        Steps(c.gapFrames - 1);
        Jab(*paw, b);
        EXPECT_EQ(paw->m_Paw->JabCombo(), c.secondCombo);
        EXPECT_EQ(paw->m_Paw->TouchedObject(), b);

        // The first prop of the level is announced once; every change of prop is an interaction.
        EXPECT_EQ(designEvents("TouchedObject"), 1);
        EXPECT_EQ(designEvents("NewPropInteraction"), 2);
        for (GameObject* go : {table, a, b, &paw->GetGameObject()})
            Destroy(go);
        // Lets the destroyed table, props and paw go before the next case builds new ones in the
        // same places.
        Steps(1);
    }
}

TEST_F(PropPhysicsTest, ARememberedContactScoresOnceUntilItsCooldownHasPassed) {
    Table();
    GameObject* prop = Prop("Book", {-0.8f, 0, 0});
    // The two waits below are chosen around this value: 0.2 s is shorter than it and 0.8 s is
    // longer.
    Get<TapObject>(prop)->TapScore.cooldown = 0.5f;
    PawDriver* paw = Paw({-1.1f, 0.1f, 0});
    Steps(1);

    // Pushed gently and continuously: one contact, one jab.
    paw->m_Target = [prop] { return prop->GetTransform().Position() + Vector3(-0.1f, 0.1f, 0); };
    paw->m_Force = 20;
    Steps(15);
    paw->m_Target = nullptr;
    EXPECT_EQ(Awarded("Jab"), 1);

    Steps(10); // 0.2 s: still remembered
    Jab(*paw, prop);
    EXPECT_EQ(Awarded("Jab"), 1);

    // The refused jab just above was a touch as well, so the wait has to exceed the 0.5 s cooldown
    // even when counted from there.
    Steps(40); // 0.8 s without contact: forgotten
    EXPECT_EQ(paw->m_Paw->ContactCount(), 0u);
    Jab(*paw, prop);
    EXPECT_EQ(Awarded("Jab"), 2);
}

TEST_F(PropPhysicsTest, OnlyMotionTowardsPlusXOrFastSpinScoresAJab) {
    Table();
    GameObject* prop = Prop("Glass", {0, 0, 0});
    PawDriver* paw = Paw({0.3f, 0.1f, 0});
    Steps(1);
    Jab(*paw, prop, 0.3f, -0.2f); // from the +x side, pushing towards -x
    EXPECT_LT(Body(prop).Velocity().x, -0.1f);
    EXPECT_EQ(paw->m_Paw->ContactCount(), 1u);
    EXPECT_EQ(Awarded("Jab"), 0);

    // Shortened so that the five steps below, 0.1 s, are enough to forget the contact. While it
    // was remembered, adding it again would not score.
    Get<TapObject>(prop)->TapScore.cooldown = 0.05f;
    Steps(5);
    ASSERT_EQ(paw->m_Paw->ContactCount(), 0u);
    // A spinning prop scores whatever way it moves.
    Body(prop).SetAngularVelocity({0, 3, 0});
    // Registers the contact without a sweep, so the paw gives no push towards +x and the 3 rad/s
    // spin alone has to earn the jab.
    paw->m_Paw->AddContact(*Get<TapObject>(prop), Body(prop));
    Steps(1);
    EXPECT_EQ(Awarded("Jab"), 1);
}

// A sleeping prop keeps its last answer; moved while asleep, it wakes, and is checked again.
TEST_F(PropPhysicsTest, APropThatSleptInsideTheEdgeIsCheckedAgainOnceMovedPastIt) {
    Table();
    // Spans x 0.3 to 0.7, well inside the table's edge at 1.2, so it falls asleep with nothing
    // overhanging.
    GameObject* prop = Prop("Book", {0.5f, 0, 0}, {0.4f, 0.1f, 0.3f});
    Get<TapObject>(prop)->OverhangScore.threshold = 0.2f;
    // Stops at the first step that finds the body asleep. The limit of 600 steps, 12 s, keeps a
    // prop that never settles from hanging the test.
    for (int i = 0; i < 600 && !Body(prop).IsSleeping(); ++i)
        Steps(1);
    ASSERT_TRUE(Body(prop).IsSleeping()) << "the prop never fell asleep on the table";
    Steps(10);
    EXPECT_EQ(Awarded("Overhang"), 0);
    // The prop now spans x 0.9 to 1.3, with 0.1 of its 0.4 width past the edge. That fraction of
    // 0.25 exceeds the threshold of 0.2. The height is kept so that it goes on resting on the
    // table.
    Body(prop).SetPosition({1.1f, prop->GetTransform().Position().y, 0});
    Steps(60);
    EXPECT_EQ(Awarded("Overhang"), 1);
}

TEST_F(PropPhysicsTest, OverhangIsAwardedOnceToAPropRestingPastTheEdge) {
    struct Case {
        float x, threshold;
        bool awarded;
    };
    // A 0.4 wide prop at x 1.1 hangs a quarter of its width past the edge at 1.2.
    const Case cases[] = {{1.1f, 0.2f, true}, {1.1f, 0.3f, false}, {0.5f, 0.2f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        GameObject* table = Table();
        GameObject* prop = Prop("Book", {c.x, 0, 0}, {0.4f, 0.1f, 0.3f});
        Get<TapObject>(prop)->OverhangScore.threshold = c.threshold;
        // The play session keeps its awards from one case to the next, so each case compares with
        // the count it started from.
        const int before = Awarded("Overhang");
        Steps(60);
        EXPECT_EQ(Awarded("Overhang") - before, c.awarded ? 1 : 0);
        EXPECT_NEAR(prop->GetTransform().Position().x, c.x, 0.01f) << "it rests where it was put";
        Destroy(table);
        Destroy(prop);
        Steps(1);
    }
}

TEST_F(PropPhysicsTest, TeeteringCountsOnlyLeaningTowardsTheEdgePastTheThreshold) {
    struct Case {
        float tilt;
        bool teeters;
    };
    // A rotation of -30 about z tips the prop's top towards +x.
    const Case cases[] = {{0, false}, {-30, true}, {30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        GameObject* prop = Prop("Vase", {0, 0, 0});
        prop->GetTransform().SetEulerAngles({0, 0, c.tilt});
        // A kinematic body is not turned by gravity or contacts, so the tilt stays exactly as set
        // while time accumulates.
        Body(prop).SetKinematic(true);
        auto* tap = Get<TapObject>(prop);
        // Leaning towards the edge gives a negative angle, so the threshold is passed from above:
        // -30 lies beyond -20, while 0 and 30 do not.
        tap->TeeteringScore.threshold = -20;
        EXPECT_NEAR(TapObject::TiltAngle(prop->GetTransform().Up()), c.tilt, 1e-3f);
        Steps(10);
        // Ten steps of 0.02 s beyond the threshold add up to 0.2 s. The other two cases must not
        // accumulate anything.
        EXPECT_NEAR(tap->TeeteringScore.triggerTime, c.teeters ? 0.2f : 0.0f, 1e-4f);
        Destroy(prop);
        Steps(1);
    }
}

TEST_F(PropPhysicsTest, FastRockingAccumulatesFasterAndEachTeeterIsAwardedOnce) {
    // Falling freely high above everything, each leans 30 degrees towards +x and spins about
    // its own up axis, which keeps the tilt.
    const Vector3 up = Math::Euler({0, 0, -30}) * Vector3(0, 1, 0);
    auto make = [&](const char* name, float x, float spin) {
        GameObject* prop = Ball(name, {x, 20, 0});
        prop->GetTransform().SetEulerAngles({0, 0, -30});
        Body(prop).SetAngularVelocity(up * spin);
        return Get<TapObject>(prop);
    };
    TapObject* slow = make("Slow", -2, 1.5f);
    TapObject* fast = make("Fast", 2, 4.0f);
    Steps(15);
    // At the normal rate 15 steps give 15 * 0.02 = 0.3 s. The faster spin counts double and
    // reaches 0.6 s, which is still not enough for an award.
    EXPECT_NEAR(slow->TeeteringScore.triggerTime, 0.3f, 1e-3f);
    EXPECT_NEAR(fast->TeeteringScore.triggerTime, 0.6f, 0.01f) << "twice as fast at 4 rad/s";
    EXPECT_EQ(Awarded("Teeter"), 0);

    Steps(40); // 1.1 s in all
    EXPECT_EQ(Awarded("Teeter"), 2);
    Steps(20);
    EXPECT_EQ(Awarded("Teeter"), 2) << "no second award while still teetering";
}

TEST_F(PropPhysicsTest, InFlightLastsUntilEveryBodyThatLeftHasSettled) {
    Table();
    Surface("Floor", PropLayers::kGround, {0, -1, 0}, {20, 0.2f, 20});
    ObjectDetector* detector = Detector();
    GameObject* a = Prop("A", {-0.6f, 0, 0});
    GameObject* b = Prop("B", {0, 0, 0});
    GameObject* twin = Prop("Twin", {0.6f, 0, 0});
    // The count goes by colliders, not bodies: A and B add one each and the twin adds two, which
    // makes 4.
    auto* second = twin->AddComponent<BoxCollider>();
    second->SetSize({0.1f, 0.1f, 0.1f});
    second->SetCenter({0, 0.1f, 0});
    Steps(2);
    EXPECT_EQ(ObjectDetector::Count(), 4) << "a body with two colliders inside counts twice";
    EXPECT_FALSE(ObjectDetector::InFlight());

    // Off the table: in flight until kinematic (broken or paused), gone, or at rest on the floor.
    Body(a).SetPosition({2, 0.3f, 0});
    Body(b).SetPosition({2, 0.3f, 0.5f});
    Steps(1);
    EXPECT_EQ(ObjectDetector::Count(), 2);
    EXPECT_TRUE(ObjectDetector::InFlight());
    EXPECT_TRUE(Get<StatsAccumulator>(a)->Airborne());
    Body(a).SetKinematic(true);
    Steps(1);
    EXPECT_TRUE(ObjectDetector::InFlight()) << "b is still falling, whatever the twin's two entries";
    Destroy(b);
    Steps(2); // gone at the end of the first frame
    EXPECT_FALSE(ObjectDetector::InFlight());

    // The floor's top is at -1 + 0.1 = -0.9, so the twin is put down 0.05 above it and has only a
    // short drop before it can come to rest.
    Body(twin).SetPosition({2.5f, -0.85f, 0});
    Steps(1);
    EXPECT_TRUE(ObjectDetector::InFlight());
    Steps(200); // lying on the floor, it falls asleep
    EXPECT_TRUE(Body(twin).IsSleeping());
    EXPECT_FALSE(ObjectDetector::InFlight());
    EXPECT_EQ(ObjectDetector::Count(), 0);

    detector->Deactivate();
    EXPECT_EQ(ObjectDetector::Count(), 0);
}

TEST_F(PropPhysicsTest, APropThatLeavesTheRoomIsRemovedAndCountsAsSettled) {
    // No walls and no floor here: as through the room's open side, nothing would stop them.
    struct Case {
        const char* way;
        Vector3 from, velocity;
    };
    // In the first step each prop covers only a fraction of a metre, 25 * 0.02 = 0.5 at the
    // fastest, so it is still inside the room when the flight is checked.
    const Case cases[] = {{"out of the open side", {1.5f, 0.3f, -1.0f}, {0, 2, -12}},
                          {"through a wall", {3.5f, 1.0f, 0}, {25, 0, 0}},
                          {"below the floor", {2.0f, -1.0f, 0}, {0, -6, 0}},
                          {"out through the ceiling", {2.0f, 2.8f, 0}, {0, 25, 0}}};
    Table();
    ObjectDetector* detector = Detector();
    // Set before the props fly: these bounds tell the detector when a prop has left the room.
    detector->RoomBounds = content::RoomBounds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Held by a Ref because the detector, not the test, removes the prop. The Ref turns false
        // once the object is gone, where a plain pointer would dangle.
        Ref<GameObject> prop(Prop("Prop", {0, 0, 0}));
        Steps(2);
        Body(prop.Get()).SetPosition(c.from);
        Body(prop.Get()).SetVelocity(c.velocity);
        Steps(1);
        ASSERT_TRUE(ObjectDetector::InFlight()) << "still in the room, it flies";
        Steps(100);
        EXPECT_FALSE(ObjectDetector::InFlight());
        EXPECT_FALSE(prop) << "the prop has left the level";
    }
}

TEST_F(PropPhysicsTest, APropRollingOnTheFloorIsBrakedAndComesToRest) {
    struct Case {
        const char* prop;
        bool ball;
    };
    Table();
    // The box is 0.2 thick, so its centre lies 0.1 below the intended floor height to bring its
    // top face level with it.
    Surface("Floor", PropLayers::kGround, {0, content::RoomFloorTop() - 0.1f, 0}, {20, 0.2f, 20});
    ObjectDetector* detector = Detector();
    detector->FloorHeight = content::RoomFloorTop();
    for (const Case c : {Case{"ball", true}, Case{"bottle on its side", false}}) {
        SCOPED_TRACE(c.prop);
        constexpr float kRadius = 0.06f, kSpeed = 1.5f;
        GameObject* prop = nullptr;
        if (c.ball) {
            prop = Ball("Ball", {0, kRadius, 0}, kRadius);
        } else {
            prop = GameObject::Create("Bottle");
            prop->SetLayer(m_ObjectsLayer);
            prop->GetTransform().SetPosition({0, 0.15f, 0});
            auto* cylinder = prop->AddComponent<CylinderCollider>();
            cylinder->SetRadius(kRadius);
            cylinder->SetHeight(0.3f);
            cylinder->SetMaterial({0.5f, 0.15f});
            prop->AddComponent<Rigidbody>()->SetMass(0.45f);
            prop->AddComponent<StatsAccumulator>();
        }
        // The prop first spends two steps over the table inside the detector's volume. Only by
        // leaving it afterwards does it count as in flight.
        Steps(2);
        // Down on the floor, rolling along +x; a bottle lies along z so that it rolls.
        Rigidbody& rb = Body(prop);
        rb.SetPosition({2.0f, content::RoomFloorTop() + kRadius, 0});
        if (!c.ball)
            rb.SetRotation(Math::Euler({90, 0, 0}));
        rb.SetVelocity({kSpeed, 0, 0});
        // Rolling without slipping needs speed / radius = 1.5 / 0.06 = 25 rad/s, and a roll
        // towards +x turns in the negative sense about z.
        rb.SetAngularVelocity({0, 0, -kSpeed / kRadius});
        Steps(5);
        ASSERT_TRUE(ObjectDetector::InFlight());
        ASSERT_GT(rb.Velocity().x, 1.0f) << "it rolls";
        Steps(200); // 4 s
        EXPECT_FALSE(ObjectDetector::InFlight()) << "at rest on the floor, its flight is over";
        EXPECT_LT(glm::length(rb.Velocity()), 0.01f);
        // It started at x 2, so it may travel 2.5 at most. Unbraked at 1.5 it would cover about 6
        // in the 4.1 s simulated.
        EXPECT_LT(rb.Position().x, 4.5f) << "stopped within the room";
        Destroy(prop);
        Steps(1);
    }
}

TEST_F(PropPhysicsTest, PropsLeavingWithinTheThrowWindowShareAThrow) {
    Table();
    Detector();
    GameObject* props[] = {Prop("A", {-0.6f, 0, 0}), Prop("B", {0, 0, 0}), Prop("C", {0.6f, 0, 0})};
    // Frames of 0.01 s instead of the usual 0.02 let the departures be spaced more finely.
    Step(5, 0.01);
    const auto leave = [&](GameObject* p) {
        // A shift of 3 along x takes even the leftmost prop from -0.6 to 2.4, beyond the volume's
        // end at 1.2.
        Body(p).SetPosition(p->GetTransform().Position() + Vector3(3, 0, 0));
    };

    leave(props[0]);
    Step(5, 0.01);
    leave(props[1]); // 0.05 s later
    Step(20, 0.01);
    leave(props[2]); // 0.2 s after that
    Step(5, 0.01);

    const int a = Get<StatsAccumulator>(props[0])->ThrowID();
    EXPECT_GT(a, 0);
    EXPECT_EQ(Get<StatsAccumulator>(props[1])->ThrowID(), a);
    // Throw numbers grow, so a prop that leaves after the window has closed gets a higher one than
    // the pair before it.
    EXPECT_GT(Get<StatsAccumulator>(props[2])->ThrowID(), a);
}

TEST_F(PropPhysicsTest, PauseAndResumeKeepTheTableAndFlightCounts) {
    Table();
    Detector();
    Prop("OnTable", {0, 0, 0});
    GameObject* flying = Ball("Flying", {3, 10, 0});
    Steps(2);
    Body(flying).SetPosition({0.5f, 0.5f, 0}); // through the volume and out again
    Steps(1);
    // Having entered the volume and left it, the ball is tracked as in flight, while the count
    // goes back to the one prop on the table.
    Body(flying).SetPosition({3, 10, 0});
    Steps(1);
    ASSERT_EQ(ObjectDetector::Count(), 1);
    ASSERT_TRUE(ObjectDetector::InFlight());

    Gameflow::PauseGame();
    Steps(5);
    EXPECT_FALSE(ObjectDetector::InFlight()) << "a paused prop is kinematic, so settled";
    Gameflow::ResumeGame();
    // Resuming has to give the ball back its motion and keep the detector's records, so both
    // answers match those from before the pause.
    Steps(1);
    EXPECT_EQ(ObjectDetector::Count(), 1);
    EXPECT_TRUE(ObjectDetector::InFlight());
}

TEST_F(PropPhysicsTest, SpentEffectsRemoveThemselves) {
    GameObject* effect = GameObject::Create("Hit");
    effect->AddComponent<PhysicsActivator>()->m_SelfDestroyTimer = 0.1f;
    Ref<GameObject> ref(effect);
    // Four steps make 0.08 s, short of the 0.1 s timer. Two more make 0.12 s, by which time the
    // effect must be gone.
    Steps(4);
    EXPECT_TRUE(ref);
    Steps(2);
    EXPECT_FALSE(ref);
}

} // namespace
} // namespace pz::test
