/*
 * Runs the owner's timed walk and the boss's hit points on templates instantiated from the
 * registered content, without a physics world. The fixture clears the global flow state, registers
 * the content and spawns one owner. The owner tests start its clock with Trigger, let simulated
 * time pass and compare its position, animator and time left with what the elapsed seconds
 * predict. The boss tests share that set-up but spawn their own boss and call Hit directly,
 * reading the result from the success event or from a meter built by hand.
 */
#include <memory>

#include <gtest/gtest.h>

#include "content/pickups/LevelContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/BossAgent.h"
#include "game/gameplay/OwnerAgent.h"
#include "game/gameplay/PickupStar.h"
#include "game/hud/BossMeter.h"
#include "game/player/PlaySession.h"
#include "tests/support/EngineFixture.h"

namespace pz {
namespace {

// The owner templates of the content, spawned under a spawn point turned to walk along +x.
class OwnerBossTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The order matters: the engine comes up first, global state is cleared before anything
        // can subscribe to it, and the content is registered before Instantiate asks for a
        // template by name.
        EngineFixture::SetUp();
        GameInstance::ResetForTests();
        Gameflow::ResetForTests();
        content::RegisterLevelContent();
        GameObject* spawn = GameObject::Create("OwnerSpawn");
        spawn->GetTransform().SetPosition({-2, 0, -3});
        // The quarter turn points the forward axis along +x, so the distance walked shows in x
        // alone and z has to stay at -3.
        spawn->GetTransform().SetEulerAngles({0, 90, 0});
        m_Owner = Resources::Instantiate("OwnerAlex", &spawn->GetTransform())->GetComponent<OwnerAgent>();
        Step();
    }
    void TearDown() override {
        // The globals are reset after the engine has gone down, so whatever the teardown itself
        // changes in them does not reach the next test.
        EngineFixture::TearDown();
        GameInstance::ResetForTests();
        Gameflow::ResetForTests();
    }

    // The spawn point stands at x = -2, so adding 2 turns the world position into the distance
    // covered.
    float Walked() const { return m_Owner->GetTransform().Position().x + 2.0f; }
    Animator& OwnerAnimator() const { return *m_Owner->GetComponent<Animator>(); }

    OwnerAgent* m_Owner = nullptr;
};

TEST_F(OwnerBossTest, TheOwnerWalksItsDistanceInExactlyTheLevelTime) {
    m_Owner->Trigger(20.0f);
    const int run = OwnerAnimator().GetInteger("RunAnimation");
    EXPECT_TRUE(run == 1 || run == 2);
    Simulate(10.0);
    EXPECT_NEAR(PlaySession::Current().TimeLeft, 10.0f, 1e-3f);
    // The whole walk is 4.5 units: in 20 s that is 0.225 units a second, or 2.25 after 10 s.
    EXPECT_NEAR(Walked(), 2.25f, 1e-3f);
    EXPECT_NEAR(m_Owner->GetTransform().Position().z, -3.0f, 1e-4f) << "along its own forward axis";

    // This makes 20.5 s in all, half a second past the level time: the walk has ended at 4.5 while
    // the clock reads about -0.5.
    Simulate(10.5);
    EXPECT_NEAR(Walked(), 4.5f, 0.01f) << "stands at the door";
    EXPECT_EQ(m_Owner->Speed(), 0.0f);
    EXPECT_LT(m_Owner->TimeLeft(), 0.0f) << "the clock runs on until the level manager stops it";
    EXPECT_TRUE(m_Owner->ReachedCat());
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 0) << "the animator knows every parameter";
}

TEST_F(OwnerBossTest, PauseFreezesTheRunAndResumeRestartsItWhileTimeIsLeft) {
    m_Owner->Trigger(20.0f);
    Simulate(2.0);
    m_Owner->Pause(true);
    const float left = m_Owner->TimeLeft();
    Simulate(3.0);
    EXPECT_EQ(m_Owner->TimeLeft(), left);
    EXPECT_EQ(OwnerAnimator().Speed(), 0.0f);
    m_Owner->Pause(false);
    Simulate(1.0);
    EXPECT_NEAR(m_Owner->TimeLeft(), left - 1.0f, 1e-3f);
    // Only 2 s before the pause and 1 s after it count: 3 * 0.225 = 0.675 units. The 3 s spent
    // paused add nothing.
    EXPECT_NEAR(Walked(), 3.0f * 4.5f / 20.0f, 1e-3f);

    m_Owner->Stop();
    m_Owner->Pause(false);
    EXPECT_EQ(m_Owner->TimeFlow(), 1.0f) << "resuming restarts a stopped clock with time left";
}

TEST_F(OwnerBossTest, ALevelWithoutTimerShowsThirtySecondsThatNeverRunDown) {
    m_Owner->Trigger(0.0f);
    EXPECT_EQ(PlaySession::Current().TimeLeft, 30.0f);
    Simulate(5.0);
    // A resume restarts a clock that has time left, so this pair checks that it does not start the
    // 30 s shown here.
    m_Owner->Pause(true);
    m_Owner->Pause(false);
    Simulate(5.0);
    EXPECT_EQ(m_Owner->TimeLeft(), 30.0f);
    EXPECT_EQ(PlaySession::Current().TimeLeft, 30.0f);
    EXPECT_EQ(Walked(), 0.0f);
}

TEST_F(OwnerBossTest, TheLastStarStopsTheClockAndOnlyTheFirstReactionPlays) {
    // With a single entry in the list the reaction that plays is known in advance.
    m_Owner->Triggers = {"Facepalm"};
    m_Owner->Trigger(20.0f);
    Simulate(4.0);
    PickupStar::OnLastStarPickedUp.Raise();
    const float left = m_Owner->TimeLeft();
    // The trigger may still be pending or already used up by the change of state, so either one
    // counts.
    EXPECT_TRUE(OwnerAnimator().IsTriggerSet("Facepalm") || OwnerAnimator().IsInState("Facepalm"));
    m_Owner->PlayLoseAnimation();
    m_Owner->PlayWinAnimation(3);
    Simulate(2.0);
    EXPECT_EQ(m_Owner->TimeLeft(), left);
    EXPECT_FALSE(OwnerAnimator().GetBool("Failure"));
    EXPECT_TRUE(OwnerAnimator().IsInState("Facepalm"));
}

TEST_F(OwnerBossTest, TheBossWinsTheLevelOnTheHitThatEmptiesIt) {
    int successes = 0;
    auto s = Gameflow::OnActionPhaseSuccess.Subscribe([&] { ++successes; });
    auto* boss = Resources::Instantiate("RoboVacuum")->GetComponent<BossAgent>();
    boss->Set(3.0f);
    EXPECT_EQ(boss->MaxHitPoints, 3.0f);

    // The hit points go 3, 2, 1, -1: the last hit overshoots and the count is not clamped at 0.
    // The check at the top of the loop shows that the first two hits did not win.
    const float damage[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(successes, 0);
        EXPECT_NE(boss->Hit(damage[i]), nullptr) << "each hit spawns the hurt effect";
    }
    EXPECT_EQ(boss->HitPoints, -1.0f);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(boss->Hit(1.0f), nullptr) << "a defeated boss takes no more hits";
    EXPECT_EQ(boss->HitPoints, -1.0f);
    EXPECT_EQ(successes, 1);
}

TEST_F(OwnerBossTest, TheBossMeterShowsTheHitPointsFromSpawnToDefeat) {
    GameObject* hud = GameObject::CreateWith<RectTransform>("BossMeter");
    GameObject* bar = GameObject::CreateWith<RectTransform>("Bar", &hud->GetTransform());
    GameObject* trail = GameObject::CreateWith<RectTransform>("Trail", &bar->GetTransform());
    auto* meter = hud->AddComponent<BossMeter>();
    meter->m_Meter = bar->AddComponent<Slider>();
    meter->m_TempMeter = trail->AddComponent<Image>();
    meter->m_TempMeterSpeed = 1.0f;
    // No call below hands the meter to the boss, so the test first makes sure that this one is the
    // registered instance.
    ASSERT_EQ(BossMeter::Instance(), meter);

    auto* boss = Resources::Instantiate("RoboVacuum")->GetComponent<BossAgent>();
    boss->Set(6.0f);
    EXPECT_FLOAT_EQ(meter->m_Meter->MaxValue(), 6.0f);
    EXPECT_FLOAT_EQ(meter->m_Meter->Value(), 6.0f);
    EXPECT_FLOAT_EQ(meter->TempHP(), 6.0f);

    boss->Hit(2.0f);
    EXPECT_FLOAT_EQ(meter->TargetValue(), 4.0f);
    EXPECT_FLOAT_EQ(meter->m_Meter->Value(), 4.0f);
    // 4 - 5 = -1: the target keeps the negative count, while the slider cannot go below 0.
    boss->Hit(5.0f);
    EXPECT_FLOAT_EQ(meter->TargetValue(), -1.0f) << "the meter is told the boss's own count";
    EXPECT_FLOAT_EQ(meter->m_Meter->Value(), 0.0f) << "the bar stops at empty";
    boss->Hit(1.0f);
    EXPECT_FLOAT_EQ(meter->TargetValue(), -1.0f) << "a defeated boss leaves the meter alone";

    Destroy(hud);
    Step();
    EXPECT_EQ(BossMeter::Instance(), nullptr);
    boss->Hit(1.0f); // no meter: nothing to show, nothing breaks
}

} // namespace
} // namespace pz
