#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/modes/ModeContent.h"
#include "content/pickups/LevelContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/Barrier.h"
#include "game/gameplay/CasketballHoop.h"
#include "game/gameplay/PickupKey.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/SinMovement.h"
#include "game/player/PlaySession.h"
#include "tests/game/gameplay/PropFixture.h"

namespace pz {
namespace {

using Slot = SinMovement::MovementEntry;
// A period whose start phase is the near end of the swing, so positions read plainly.
constexpr float kTwoPi = 6.2831853f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- the path itself ----

// The clock starts at -1.5707964 s, which is the near end of the swing only for a period of
// 2 pi; other periods start part of the way along.
TEST(SinMovementPath, TheClockStartsAtMinusHalfPiSeconds) {
    const Vector3 start(1, 2, 3);
    struct Case {
        float period;
        float seconds;
        float x;
    } cases[] = {
        {kTwoPi, 0, 1},                 // the near end
        {kTwoPi, kTwoPi / 2, 3},        // half a period on: the far end
        {kTwoPi, kTwoPi, 1},            // a full period: back
        {kTwoPi / 2, 0, 2},             // sin(-pi) = 0: the middle
        {4.0f, 0, 1.0f + 2 * 0.18787f}, // sin(-pi^2 / 4) = -0.6243
        {4.0f, 4.0f, 1.0f + 2 * 0.18787f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        const std::vector<Slot> slots = {{{2, 0, 0}, c.period}};
        ExpectNear(SinMovement::Evaluate(start, slots, SinMovement::kStartPhase + c.seconds), {c.x, 2, 3});
    }
}

TEST(SinMovementPath, SlotsWithoutPeriodOrOffsetAreLeftOut) {
    const Vector3 start(0, 0, 0);
    // Each row: the slot that must change nothing, beside a working slot along y.
    const Slot ignored[] = {{{5, 0, 0}, 0.0f}, {{5, 0, 0}, -2.0f}, {{0, 0, 0}, 3.0f}};
    for (const Slot& slot : ignored) {
        const std::vector<Slot> slots = {slot, {{0, 1, 0}, kTwoPi}};
        ExpectNear(SinMovement::Evaluate(start, slots, SinMovement::kStartPhase), {0, 0, 0});
        // Half a period of the working slot: it has swung all the way.
        ExpectNear(SinMovement::Evaluate(start, slots, SinMovement::kStartPhase + kTwoPi / 2), {0, 1, 0});
        // A quarter of a period of 0 or less would be a division by zero or a backwards swing.
        EXPECT_TRUE(std::isfinite(SinMovement::Evaluate(start, slots, 0.37f).x));
    }
}

// ---- the component in a running engine ----

class LevelModesTest : public test::PropFixture {
protected:
    void SetUp() override {
        PropFixture::SetUp();
        content::RegisterLevelContent();
        m_Score->m_Entries.push_back({ScoreFeedback::Event::Net, "Net", 0});
        PlaySession::Current().Nets = 0;
        m_Subs += Gameflow::OnActionPhaseSuccess.Subscribe([this] { ++m_Successes; });
    }
    void TearDown() override {
        m_Subs.Clear();
        PlaySession::Current().Nets = 0;
        PropFixture::TearDown();
    }

    // An object with a path of `slots` slots and nothing else.
    SinMovement* Mover(int slots = 1) {
        auto* movement = GameObject::Create("Mover")->AddComponent<SinMovement>();
        movement->m_Movements.resize(static_cast<size_t>(slots));
        return movement;
    }

    // A hoop of the level's list, placed and started as the spawner does.
    CasketballHoop* Hoop(int id) {
        GameObject* go = Resources::Instantiate("CasketballHoop");
        const LevelSettings::StarSetup& h = m_Level.casketballHoops[static_cast<size_t>(id)];
        go->GetTransform().SetPosition({h.location.x, h.location.y, 0});
        auto* hoop = go->GetComponent<CasketballHoop>();
        hoop->SetId(id);
        return hoop;
    }
    static LevelSettings::StarSetup HoopAt(float x, float y) {
        LevelSettings::StarSetup s;
        s.location = {x, y};
        return s;
    }
    // A ball dropped from above (x, y) that falls straight down through whatever is below.
    GameObject* DropBall(float x, float y) { return Ball("Ball", {x, y + 0.7f, 0}, 0.07f); }
    void Redrop(GameObject* ball, float x, float y) {
        Body(ball).SetPosition({x, y + 0.7f, 0});
        Body(ball).SetVelocity({0, 0, 0});
    }
    void Fall() { Steps(50); }

    int m_Successes = 0;
    Subscriptions m_Subs;
};

TEST_F(LevelModesTest, AStartedMovementSitsAtItsStartThenSwingsWithTheFrames) {
    SinMovement* m = Mover();
    m->SetMovement(0, {2, 0, 0}, kTwoPi);
    m->StartMovement({1, 0, 0});
    Step();
    ExpectNear(m->GetTransform().Position(), {1, 0, 0}, 0.01f);
    Simulate(kTwoPi / 2);
    ExpectNear(m->GetTransform().Position(), {3, 0, 0}, 0.01f);
}

TEST_F(LevelModesTest, PauseFreezesThePathAndResumeContinuesFromTheSamePhase) {
    SinMovement* m = Mover();
    m->SetMovement(0, {2, 0, 0}, kTwoPi);
    m->StartMovement({0, 0, 0});
    Simulate(kTwoPi / 4);
    const Vector3 before = m->GetTransform().Position();
    const float clock = m->SinTimer();
    EXPECT_NEAR(before.x, 1.0f, 0.05f);

    Gameflow::OnPauseGame.Raise();
    Simulate(3.0);
    EXPECT_EQ(m->SinTimer(), clock);
    ExpectNear(m->GetTransform().Position(), before);

    Gameflow::OnResumeGame.Raise();
    Simulate(kTwoPi / 4);
    // Half a period of running in all: the far end, as if the pause had not been.
    ExpectNear(m->GetTransform().Position(), {2, 0, 0}, 0.05f);
}

TEST_F(LevelModesTest, StopFreezesWhereItIsAndARestartKeepsTheClock) {
    SinMovement* m = Mover();
    m->SetMovement(0, {0, 2, 0}, kTwoPi);
    m->StartMovement({0, 0, 0});
    Simulate(1.0);
    m->StopMovement();
    const float clock = m->SinTimer();
    const Vector3 stopped = m->GetTransform().Position();
    Simulate(1.0);
    ExpectNear(m->GetTransform().Position(), stopped);
    // A resume while stopped does not set it going again.
    Gameflow::OnResumeGame.Raise();
    Simulate(1.0);
    EXPECT_EQ(m->SinTimer(), clock);

    m->StartMovement({5, 0, 0});
    EXPECT_EQ(m->SinTimer(), clock);
    ExpectNear(m->GetTransform().Position(), {5, 0, 0});
}

TEST_F(LevelModesTest, ASlotPastTheTemplatesSlotsIsIgnored) {
    SinMovement* m = Mover(1);
    m->SetMovement(1, {3, 0, 0}, 2.0f);
    m->SetMovement(-1, {3, 0, 0}, 2.0f);
    m->StartMovement({0, 0, 0});
    Simulate(1.0);
    ExpectNear(m->GetTransform().Position(), {0, 0, 0});
}

// Stars, keys and coin bags float along slot 1 of their templates' paths.
TEST_F(LevelModesTest, PickupTemplatesFloatAlongSlotOne) {
    for (const char* name : {"Target", "Coin", "CoinBag"}) {
        SCOPED_TRACE(name);
        GameObject* go = Resources::Instantiate(name);
        auto* path = go->GetComponent<IPathMovement>();
        ASSERT_NE(path, nullptr);
        path->SetMovement(1, {0, 0.6f, 0}, kTwoPi);
        path->StartMovement({2, 0.5f, 0});
        Step();
        ExpectNear(go->GetTransform().Position(), {2, 0.5f, 0}, 0.01f);
        Simulate(kTwoPi / 2);
        ExpectNear(go->GetTransform().Position(), {2, 1.1f, 0}, 0.01f);
        Destroy(go);
        Step();
    }
}

TEST_F(LevelModesTest, AKeyOfTheLevelFloatsFromItsRecord) {
    auto* key = Resources::Instantiate("Key")->GetComponent<PickupKey>();
    Step(); // hidden until the level manager initialises it
    LevelSettings::StarSetup k;
    k.location = {2.8f, 0.9f};
    k.movement = {0, -0.5f};
    k.cycleDuration = kTwoPi;
    m_Level.keys = {k};
    key->Id = 0;
    key->Initialize();
    Step();
    ExpectNear(key->GetTransform().Position(), {2.8f, 0.9f, 0}, 0.01f);
    Simulate(kTwoPi / 2);
    ExpectNear(key->GetTransform().Position(), {2.8f, 0.4f, 0}, 0.01f);
}

TEST_F(LevelModesTest, AStarOfTheLevelFloatsFromItsRecord) {
    LevelSettings::StarSetup s;
    s.location = {2.5f, 0.4f};
    s.movement = {0.4f, 0};
    s.cycleDuration = kTwoPi;
    m_Level.stars = {s};
    auto* star = Resources::Instantiate("Target")->GetComponent<PickupStar>();
    star->Id = 0;
    star->Initialize(true);
    Step();
    ExpectNear(star->GetTransform().Position(), {2.5f, 0.4f, 0}, 0.01f);
    Simulate(kTwoPi / 2);
    ExpectNear(star->GetTransform().Position(), {2.9f, 0.4f, 0}, 0.01f);
}

// ---- hoops ----

TEST_F(LevelModesTest, APropScoresOncePerHoopAndTheTargetNetWins) {
    m_Level.CatsketBallTarget = 3;
    m_Level.casketballHoops = {HoopAt(0, 0)};
    CasketballHoop* hoop = Hoop(0);
    Step();

    GameObject* first = DropBall(0, 0);
    Fall();
    EXPECT_EQ(PlaySession::Current().Nets, 1);
    EXPECT_EQ(Awarded("Net"), 1);
    EXPECT_EQ(hoop->VFXIndex(), 1);

    // The same prop through the same hoop again: no second net.
    Redrop(first, 0, 0);
    Fall();
    EXPECT_EQ(PlaySession::Current().Nets, 1);

    DropBall(0, 0);
    Fall();
    EXPECT_EQ(PlaySession::Current().Nets, 2);
    EXPECT_EQ(m_Successes, 0);
    EXPECT_FALSE(hoop->m_DestroyVFX->ActiveSelf());

    DropBall(0, 0);
    Fall();
    EXPECT_EQ(PlaySession::Current().Nets, 3);
    EXPECT_EQ(Awarded("Net"), 3);
    EXPECT_EQ(m_Successes, 1);
    EXPECT_TRUE(hoop->m_DestroyVFX->ActiveSelf());
    // The effects take turns, cyclically: three nets played each of the three once.
    EXPECT_EQ(hoop->VFXIndex(), 0);
    for (const Ref<GameObject>& effect : hoop->m_VFXs)
        EXPECT_TRUE(effect->ActiveSelf());

    // A late net once the level is won does not win it again.
    DropBall(0, 0);
    Fall();
    EXPECT_EQ(m_Successes, 1);
}

TEST_F(LevelModesTest, OnePropThroughTwoHoopsScoresTwoNets) {
    m_Level.CatsketBallTarget = 5;
    m_Level.casketballHoops = {HoopAt(0, 0), HoopAt(0, -0.9f)};
    Hoop(0);
    Hoop(1);
    Step();
    DropBall(0, 0);
    Steps(80);
    EXPECT_EQ(PlaySession::Current().Nets, 2);
    EXPECT_EQ(Awarded("Net"), 2);
}

// Hoops and barriers stacked in one spot, a ball in the rings: a step hands the narrowphase only
// the pairs of the ball with each fixture, so its cost grows with the fixtures one by one. A
// scoring volume that also tested the other hoops and the barriers it overlaps made it grow with
// their square (at 10 of each: 220 pairs instead of 20). The ball still scores in every ring.
TEST_F(LevelModesTest, StackedHoopsAndBarriersCostAStepOnlyThePairsOfTheirProps) {
    m_Level.CatsketBallTarget = 100;
    LevelSettings::BarrierSetup b;
    b.dimensions = {0.1f, 0.1f, 0.1f};
    b.location = {0.25f, 0, 0}; // inside the rings' volumes, clear of the ball
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.07f);
    auto pairsWithTheBallAtTheRings = [&] {
        Body(ball).SetPosition({0, 0, 0});
        Body(ball).SetVelocity({0, 0, 0});
        Steps(1);
        return m_World->PairsInLastStep();
    };
    const int alone = pairsWithTheBallAtTheRings();
    int perFixture = 0;
    int placed = 0;
    for (const int n : {1, 5, 10}) {
        SCOPED_TRACE(n);
        for (; placed < n; ++placed) {
            m_Level.casketballHoops.push_back(HoopAt(0, 0));
            Hoop(placed);
            m_Level.barriers.push_back(b);
            GameObject* barrier = Resources::Instantiate("Barrier");
            barrier->GetTransform().SetPosition(b.location);
            barrier->GetTransform().SetLocalScale(b.dimensions);
            barrier->GetComponent<Barrier>()->Set(placed);
        }
        const int pairs = pairsWithTheBallAtTheRings() - alone;
        if (n == 1)
            perFixture = pairs;
        EXPECT_EQ(pairs, n * perFixture);
    }
    EXPECT_GT(perFixture, 0);
    Steps(40);
    EXPECT_EQ(PlaySession::Current().Nets, 10);
}

TEST_F(LevelModesTest, AResetForgetsTheNetsAndTheScorers) {
    m_Level.CatsketBallTarget = 3;
    m_Level.casketballHoops = {HoopAt(0, 0)};
    CasketballHoop* hoop = Hoop(0);
    Step();
    GameObject* ball = DropBall(0, 0);
    Fall();
    ASSERT_EQ(PlaySession::Current().Nets, 1);

    Gameflow::OnActionPhaseReset.Raise();
    EXPECT_EQ(PlaySession::Current().Nets, 0);
    EXPECT_EQ(hoop->ScoredCount(), 0u);
    EXPECT_EQ(hoop->VFXIndex(), 0);
    Redrop(ball, 0, 0);
    Fall();
    EXPECT_EQ(PlaySession::Current().Nets, 1);
}

TEST_F(LevelModesTest, AHoopSwingsAlongItsRecordAndAMissingRecordIsLogged) {
    LevelSettings::StarSetup h = HoopAt(2, 0.5f);
    h.movement = {0, 0.6f};
    h.cycleDuration = kTwoPi;
    m_Level.casketballHoops = {h};
    CasketballHoop* hoop = Hoop(0);
    Step();
    ExpectNear(hoop->GetTransform().Position(), {2, 0.5f, 0}, 0.02f);
    Simulate(kTwoPi / 2);
    ExpectNear(hoop->GetTransform().Position(), {2, 1.1f, 0}, 0.02f);

    CasketballHoop* stray = Resources::Instantiate("CasketballHoop")->GetComponent<CasketballHoop>();
    stray->SetId(4);
    Step();
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "casketballHoops[4]"));
}

// ---- barriers ----

TEST_F(LevelModesTest, ABarrierTakesItsRecordAndGoesAtTheNextReset) {
    LevelSettings::BarrierSetup b;
    b.dimensions = {0.1f, 0.6f, 1.2f};
    b.location = {2, 0, 0};
    b.movement = {0, 0.4f, 0};
    b.rotation = {0, 0, 15};
    b.cycleDuration = kTwoPi;
    m_Level.barriers = {b};

    Ref<GameObject> barrier;
    // Spawned by a reset, as the level manager does: that reset must not take it away again.
    auto spawn = Gameflow::OnActionPhaseReset.Subscribe([&] {
        if (barrier)
            return;
        GameObject* go = Resources::Instantiate("Barrier");
        go->GetTransform().SetPosition(b.location);
        go->GetTransform().SetLocalScale(b.dimensions);
        go->GetComponent<Barrier>()->Set(0);
        barrier = go;
    });
    Gameflow::OnActionPhaseReset.Raise();
    Step();
    ASSERT_TRUE(barrier);
    EXPECT_EQ(barrier->Name(), "Barrier0");
    EXPECT_NEAR(Math::EulerAngles(barrier->GetTransform().Rotation()).z, 15.0f, 0.01f);
    Simulate(kTwoPi / 2);
    ExpectNear(barrier->GetTransform().Position(), {2, 0.4f, 0}, 0.02f);

    spawn = {};
    Gameflow::OnActionPhaseReset.Raise();
    Step();
    EXPECT_FALSE(barrier);
}

TEST_F(LevelModesTest, ABarrierStopsAFallingProp) {
    LevelSettings::BarrierSetup b;
    b.dimensions = {1.0f, 0.1f, 1.0f};
    b.location = {0, 0, 0};
    m_Level.barriers = {b};
    GameObject* go = Resources::Instantiate("Barrier");
    go->GetTransform().SetLocalScale(b.dimensions);
    go->GetComponent<Barrier>()->Set(0);
    GameObject* ball = DropBall(0, 0);
    Steps(100);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.05f + 0.07f, 0.02f);
}

} // namespace
} // namespace pz
