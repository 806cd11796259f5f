/*
 * Checks the record that StatsAccumulator keeps of a prop's flight, mostly by stepping real
 * physics and letting props touch tables, walls, a boss or a floor. Rotation, wall contact and
 * time left are stored during the flight and turned into awards when OnPickupStar is called;
 * ceiling hits, returns to the table, boss damage and breaks take effect at the contact. Several
 * tests set the airborne flag by hand, after one frame has let the prop start. Awards land in the
 * shared session score, so they are counted by caption.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/BossAgent.h"
#include "game/gameplay/PropLinks.h"
#include "game/hud/BossMeter.h"
#include "game/player/PlaySession.h"
#include "tests/game/gameplay/PropFixture.h"

namespace pz::test {
namespace {

// Stands in for the prop's fracture: breaks once, reports its damage.
class FakeFracture : public Component, public IPropFracture {
public:
    // Returns true only for the call that breaks the prop, which lets a caller count a break once
    // however often the prop lands.
    bool FractureProp() override {
        if (m_Broken)
            return false;
        m_Broken = true;
        return true;
    }
    float GetImpactDamage() const override { return m_Damage; }
    // The damage can be overwritten between hits; the boss test expects a second hit to arrive
    // with 0.
    void SetImpactDamage(float damage) override { m_Damage = damage; }
    float m_Damage = 1.0f;
    bool m_Broken = false;
};

// Stands in for the boss: records the damage of every hit.
class FakeBoss : public Component, public IBossTarget {
public:
    void Set(float) override {}
    const Template* Hit(float damage) override {
        // Hits of 0 are kept as well, so a test can tell a harmless hit from no hit at all.
        m_Hits.push_back(damage);
        return nullptr;
    }
    std::vector<float> m_Hits;
};

class StatsAccumulatorTest : public PropFixture {
protected:
    // Drops a prop from just above a surface and lets it land.
    void Drop(GameObject* prop, const Vector3& from) {
        // The velocity is cleared after the move so that the fall starts from rest, whatever the
        // previous landing left. Twenty frames are a third of a second, enough to fall the 0.3
        // used here.
        Body(prop).SetPosition(from);
        Body(prop).SetVelocity({0, 0, 0});
        Steps(20);
    }
};

TEST_F(StatsAccumulatorTest, FlipTotalWeighsEachAxisAndAStarPaysItUnlessTheTableCameFirst) {
    struct Case {
        Vector3 degreesPerFrame;
        float total;
        bool touchTableFirst;
        int flips;
    };
    // 60 frames: one and a half turns about z, or one full turn about the vertical axis.
    const Case cases[] = {{{0, 0, 9}, 540, false, 1}, {{0, 0, 9}, 0, true, 0}, {{0, 6, 0}, 36, false, 0}};
    // 9 degrees over 60 frames make 540 about z, which counts in full. 6 degrees over 60 frames
    // make 360 about y, of which a tenth counts: 36, too little for a flip.
    for (const Case& c : cases) {
        GameObject* prop = Prop("Spinner", {0, 5, 0});
        // Kinematic, so gravity and contacts do not disturb the rotation that the loop sets.
        Body(prop).SetKinematic(true);
        auto* stats = Get<StatsAccumulator>(prop);
        Steps(1); // first started: on the table
        stats->SetAirborne(true);
        for (int i = 1; i <= 60; ++i) {
            prop->GetTransform().SetEulerAngles(c.degreesPerFrame * static_cast<float>(i));
            Steps(1);
        }
        // A touch of the table throws away the rotation gathered so far, so the same 540 degrees
        // then total 0 and the star pays no flip.
        if (c.touchTableFirst)
            stats->SetHitTable(true);
        EXPECT_NEAR(stats->AccumulatedRotation(), c.total, 0.05f);
        // The score carries over between the cases, so only the difference is compared.
        const int before = Awarded("Flip");
        stats->OnPickupStar(false);
        EXPECT_EQ(Awarded("Flip") - before, c.flips);
        Destroy(prop);
        Steps(1);
    }
}

TEST_F(StatsAccumulatorTest, AStarHandsOverTheTimeLeftWhenThePropLeftTheTable) {
    Table();
    Detector();
    GameObject* prop = Prop("Slider", {1.0f, 0, 0});
    auto* stats = Get<StatsAccumulator>(prop);
    // The clock shows 42 when the prop leaves the table and 5 afterwards. A prop that read the
    // clock later than at its departure would report 5.
    PlaySession::Current().TimeLeft = 42;
    Steps(5);
    Body(prop).SetVelocity({3, 0, 0});
    // The loop ends on the first airborne frame, so the clock is changed only after the time was
    // taken. The limit of 30 turns a prop that stays on the table into a failed assertion instead
    // of an endless loop.
    for (int i = 0; i < 30 && !stats->Airborne(); ++i)
        Steps(1);
    ASSERT_TRUE(stats->Airborne());
    PlaySession::Current().TimeLeft = 5;
    Steps(5);
    EXPECT_FLOAT_EQ(stats->TimeLeft(), 42.0f);
    EXPECT_GT(stats->ThrowID(), 0);

    stats->OnPickupStar(true);
    EXPECT_EQ(Awarded("Early"), 1) << "knock-off with 42 s left";
    EXPECT_EQ(Awarded("Late"), 0);
    EXPECT_EQ(Awarded("OneShot"), 1);
    EXPECT_EQ(Awarded("Wall"), 0);
}

TEST_F(StatsAccumulatorTest, WallCeilingAndTableContactsAreRecorded) {
    Table();
    Surface("Wall", PropLayers::kWall, {3.1f, 1, 0}, {0.2f, 4, 4});
    Surface("Ceiling", PropLayers::kCeiling, {-3, 3.1f, 0}, {2, 0.2f, 2});

    GameObject* toWall = Ball("ToWall", {2.5f, 1, 0});
    GameObject* toCeiling = Ball("ToCeiling", {-3, 2.5f, 0});
    GameObject* lander = Ball("Lander", {-0.5f, 0.6f, 0}, 0.1f, 0.6f);
    GameObject* grounded = Ball("Grounded", {0.5f, 0.6f, 0});
    Steps(1);
    // Only these three count as thrown. The fourth ball lands on the table too, but without the
    // flag its landing is no return.
    for (GameObject* b : {toWall, toCeiling, lander})
        Get<StatsAccumulator>(b)->SetAirborne(true);
    // Stands for a wall bounce before the landing, which the table contact has to clear.
    Get<StatsAccumulator>(lander)->SetHitWall(true);
    Body(toWall).SetVelocity({5, 0, 0});
    Body(toCeiling).SetVelocity({0, 6, 0});
    Body(lander).SetAngularVelocity({0, 0, 20});
    // One second of frames. The wall ball starts 0.6 from the wall's centre at 5 per second, so it
    // arrives early in that time.
    Steps(60);

    EXPECT_TRUE(Get<StatsAccumulator>(toWall)->HitWall());
    EXPECT_TRUE(Get<StatsAccumulator>(toCeiling)->HitCeiling());
    EXPECT_EQ(Awarded("Ceiling"), 1);

    // The bouncing ball lands more than once but comes back on the table only once; the table
    // clears its wall bounce, so a star then pays no rebound.
    auto* landed = Get<StatsAccumulator>(lander);
    EXPECT_TRUE(landed->HitTable());
    EXPECT_FALSE(landed->HitWall());
    EXPECT_EQ(Awarded("Boomerang"), 1);
    EXPECT_FALSE(Get<StatsAccumulator>(grounded)->HitTable()) << "never airborne, so never back";
    landed->OnPickupStar(false);
    // This covers toWall as well: it did touch the wall, but without a star the contact is
    // recorded and not paid.
    EXPECT_EQ(Awarded("Wall"), 0);
}

TEST_F(StatsAccumulatorTest, TheBossTakesDamageOnceAndTheFloorBreaksOnce) {
    m_Level.TableClothTarget = 3;
    GameObject* boss = Surface("Boss", PropLayers::kBoss, {-3, -0.1f, 0}, {1, 0.2f, 1});
    auto* target = boss->AddComponent<FakeBoss>();
    Surface("Floor", PropLayers::kGround, {3, -0.1f, 0}, {1, 0.2f, 1});
    int cloth = 0;
    // The subscription must stay in scope for the test. Declared after cloth, it is destroyed
    // before the counter that its lambda refers to.
    Subscription s = StatsAccumulator::OnTableclothFracture.Subscribe([&cloth] { ++cloth; });
    auto* meter = GameObject::Create("BossMeter")->AddComponent<BossMeter>();
    meter->m_TableclothLabel = GameObject::Create("Caption")->AddComponent<Text>();

    GameObject* striker = Ball("Striker", {-3, 0.3f, 0});
    striker->AddComponent<FakeFracture>();
    Steps(20);
    Drop(striker, {-3, 0.3f, 0});
    // The first landing deals the prop's damage of 1. The second still reaches the boss, but with
    // 0, because the damage has been spent.
    EXPECT_EQ(target->m_Hits, (std::vector<float>{1, 0}));

    GameObject* faller = Ball("Faller", {3, 0.3f, 0});
    faller->AddComponent<FakeFracture>();
    Steps(20);
    Drop(faller, {3, 0.3f, 0});
    // The striker's landings on the boss add nothing to this count, and of the faller's landings
    // only the first does.
    EXPECT_EQ(PlaySession::Current().Fractured, 1) << "an already broken prop adds nothing";
    EXPECT_EQ(Awarded("Smash"), 1);
    EXPECT_EQ(cloth, 1);
    EXPECT_EQ(meter->m_TableclothLabel->GetText(), "1/3 DESTROYED");
}

TEST_F(StatsAccumulatorTest, APropThatCannotBreakStillHurtsTheBossOnce) {
    GameObject* boss = Surface("Boss", PropLayers::kBoss, {-3, -0.1f, 0}, {1, 0.2f, 1});
    auto* agent = boss->AddComponent<BossAgent>();
    agent->Set(3.0f);

    GameObject* unbreakable = Ball("Unbreakable", {-3, 0.3f, 0});
    Steps(20);
    EXPECT_FLOAT_EQ(agent->HitPoints, 2.0f) << "the first landing on the boss deals 1";
    Drop(unbreakable, {-3, 0.3f, 0});
    Drop(unbreakable, {-3, 0.3f, 0});
    EXPECT_FLOAT_EQ(agent->HitPoints, 2.0f) << "later hits by the same prop deal nothing";

    GameObject* second = Ball("Second", {-2.7f, 0.3f, 0});
    Steps(20);
    (void)second;
    // 3 - 1 - 1 = 1: the damage is spent per prop, so a new prop hurts a boss that has been hit
    // before.
    EXPECT_FLOAT_EQ(agent->HitPoints, 1.0f) << "each prop brings its own damage";
}

TEST_F(StatsAccumulatorTest, PauseFreezesTheFlightAndResumeContinuesIt) {
    GameObject* ball = Ball("Flying", {0, 50, 0});
    GameObject* parked = Ball("Parked", {2, 50, 0});
    Body(parked).SetKinematic(true);
    Body(ball).SetVelocity({2, 3, 0});
    Body(ball).SetAngularVelocity({0, 0, 5});
    Steps(1);
    // Read after one frame, so gravity is already included. Resuming must bring back these values,
    // not the ones set above.
    const Vector3 v = Body(ball).Velocity();
    const Vector3 w = Body(ball).AngularVelocity();
    const Vector3 p = ball->GetTransform().Position();

    Gameflow::PauseGame();
    // The body is kinematic by now. Saving its state again would make resume leave it frozen.
    Gameflow::PauseGame(); // a second pause must not overwrite what the first one saved
    Steps(10);
    EXPECT_TRUE(Body(ball).IsKinematic());
    EXPECT_EQ(ball->GetTransform().Position(), p);

    Gameflow::ResumeGame();
    EXPECT_FALSE(Body(ball).IsKinematic());
    EXPECT_TRUE(Body(parked).IsKinematic()) << "a body kinematic before the pause stays so";
    // Compared before another frame runs, since gravity would change the speed.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Body(ball).Velocity()[i], v[i], 1e-4f);
        EXPECT_NEAR(Body(ball).AngularVelocity()[i], w[i], 1e-4f);
    }
    Steps(1);
    EXPECT_GT(ball->GetTransform().Position().y, p.y) << "still rising";
}

} // namespace
} // namespace pz::test
