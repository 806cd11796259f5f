#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
using Mode = AnimatorController::ConditionMode;
constexpr double kDt = 0.1;

class AnimatorTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Subscription = Animator::OnEvent.Subscribe([this](std::string key, Animator* a) {
            m_Events.push_back(key);
            m_Sources.push_back(a);
        });
    }

    Animator* Make(std::shared_ptr<AnimatorController> controller) {
        Animator* a = GameObject::Create("Animated")->AddComponent<Animator>();
        a->SetController(std::move(controller));
        return a;
    }

    Subscription m_Subscription;
    std::vector<std::string> m_Events;
    std::vector<Animator*> m_Sources;
};

// Idle (looping) -> Run on Speed > 0.5, back below 0.1; any state -> Fail on Failure; Idle ->
// Special on Mode == 2; Idle -> Out on the "Out" trigger; Out plays 0.5 s and then goes Hidden.
std::shared_ptr<AnimatorController> Locomotion() {
    auto c = std::make_shared<AnimatorController>();
    c->Name = "Locomotion";
    c->AddFloat("Speed");
    c->AddInt("Mode", 1);
    c->AddBool("Failure");
    c->AddTrigger("Out");
    c->AddState("Idle", 1.0f, true);
    c->AddState("Run", 0.5f, true);
    c->AddState("Fail", 1.0f);
    c->AddState("Special", 1.0f);
    c->AddState("Out", 0.5f);
    c->AddState("Hidden", 1.0f);
    c->AddTransition("Idle", "Run", {{"Speed", Mode::Greater, 0.5f}});
    c->AddTransition("Run", "Idle", {{"Speed", Mode::Less, 0.1f}});
    c->AddTransition("", "Fail", {{"Failure", Mode::If}});
    c->AddTransition("Idle", "Special", {{"Mode", Mode::Equals, 2}});
    c->AddTransition("Idle", "Out", {{"Out", Mode::If}});
    c->AddTransition("Out", "Hidden").HasExitTime = true;
    return c;
}

} // namespace

TEST_F(AnimatorTest, ParametersHoldTheirTypesAndWarnOncePerUnknownName) {
    Animator* a = Make(Locomotion());
    EXPECT_EQ(a->GetInteger("Mode"), 1); // controller default
    a->SetFloat("Speed", 0.3f);
    a->SetInteger("Mode", 5);
    a->SetBool("Failure", false);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.3f);
    EXPECT_EQ(a->GetInteger("Mode"), 5);

    a->SetBool("Missing", true);
    a->SetBool("Missing", true);
    a->SetFloat("Mode", 1.0f); // an int set as a float changes nothing
    EXPECT_EQ(a->GetInteger("Mode"), 5);
    EXPECT_FALSE(a->GetBool("Missing"));
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 2);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "parameter 'Missing' does not exist"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "parameter 'Mode' is an int, not a float"));

    a->SetController(Locomotion()); // a new controller restores defaults
    EXPECT_EQ(a->GetInteger("Mode"), 1);
}

TEST_F(AnimatorTest, TransitionsFollowConditionsAnyStateFirst) {
    Animator* a = Make(Locomotion());
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetFloat("Speed", 0.5f); // not greater
    Step(1, kDt);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetFloat("Speed", 0.8f);
    Step(1, kDt);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
    a->SetFloat("Speed", 0.0f);
    Step(1, kDt);
    EXPECT_EQ(a->CurrentStateName(), "Idle");

    // With two transitions possible, any-state ones win; then the state's own in list order.
    a->SetInteger("Mode", 2);
    a->SetBool("Failure", true);
    Step(1, kDt);
    EXPECT_EQ(a->CurrentStateName(), "Fail");
    Step(3, kDt); // no self-transition: Fail keeps playing
    EXPECT_NEAR(a->NormalizedTime(), 0.3f, 1e-5f);
    a->Play("Idle");
    a->SetBool("Failure", false);
    Step(1, kDt);
    EXPECT_EQ(a->CurrentStateName(), "Special");
}

TEST_F(AnimatorTest, TriggersStaySetUntilATransitionConsumesThem) {
    Animator* a = Make(Locomotion());
    a->SetFloat("Speed", 1.0f);
    Step(1, kDt); // Run: the Out trigger has no transition from here
    a->SetTrigger("Out");
    Step(5, kDt);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    EXPECT_TRUE(a->IsTriggerSet("Out"));

    a->SetFloat("Speed", 0.0f);
    Step(1, kDt); // back in Idle
    Step(1, kDt); // the pending trigger is taken and consumed
    EXPECT_EQ(a->CurrentStateName(), "Out");
    EXPECT_FALSE(a->IsTriggerSet("Out"));

    a->Play("Idle");
    a->SetTrigger("Out");
    a->ResetTrigger("Out");
    Step(1, kDt);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetTrigger("Out");
    a->GetGameObject().SetActive(false); // deactivation drops pending triggers
    a->GetGameObject().SetActive(true);
    Step(1, kDt);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeGatesTransitions) {
    Animator* a = Make(Locomotion());
    a->Play("Out");
    Step(4, kDt);
    EXPECT_EQ(a->CurrentStateName(), "Out"); // 0.8 of its 0.5 s
    Step(2, kDt);
    EXPECT_EQ(a->CurrentStateName(), "Hidden");

    // On a looping state an exit time inside the loop comes round once per loop: a condition
    // that turns true after the crossing waits for the next one.
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Go");
    c->AddState("Loop", 1.0f, true);
    c->AddState("Next", 1.0f);
    auto& t = c->AddTransition("Loop", "Next", {{"Go", Mode::If}});
    t.HasExitTime = true;
    t.ExitTime = 0.5f;
    Animator* b = Make(c);
    Step(7, kDt);
    b->SetBool("Go", true);
    Step(7, kDt); // 1.4: not yet
    EXPECT_EQ(b->CurrentStateName(), "Loop");
    Step(2, kDt); // crosses 1.5
    EXPECT_EQ(b->CurrentStateName(), "Next");
}

TEST_F(AnimatorTest, StateEventsFireAtTheirNormalisedTime) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Leave");
    auto& loop = c->AddState("Loop", 1.0f, true);
    loop.Events = {{"Half", 0.5f},
                   {"SecondLoop", 1.25f},
                   {"Start", 0.0f},
                   {"EachLoop", 0.5f, false, true},
                   {"OnExit", 0.9f, true}};
    c->AddState("Other", 1.0f);
    c->AddTransition("Loop", "Other", {{"Leave", Mode::If}});
    Animator* a = Make(c);
    std::vector<std::string> own;
    a->SetEventCallback([&](const std::string& key) { own.push_back(key); });

    Step(30, kDt); // three loops
    EXPECT_EQ(m_Events,
              (std::vector<std::string>{"Half", "EachLoop", "OnExit", "SecondLoop", "EachLoop", "EachLoop"}));
    EXPECT_EQ(own, m_Events);
    EXPECT_EQ(m_Sources.front(), a);

    // Leaving raises the exit-only event unless it fired in this visit; a new visit re-arms.
    m_Events.clear();
    a->Play("Loop");
    Step(3, kDt);
    a->SetTrigger("Leave");
    Step(1, kDt);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"OnExit"}));
    m_Events.clear();
    a->Play("Loop");
    Step(10, kDt);
    a->Play("Other");
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Half", "EachLoop", "OnExit"}));
}

TEST_F(AnimatorTest, SpeedZeroFreezesTimeEventsAndTransitions) {
    auto c = Locomotion();
    auto& out = c->States[static_cast<size_t>(c->StateIndex("Out"))];
    out.Events = {{"OutDone", 1.0f}};
    std::vector<float> phases;
    out.OnPose = [&](Animator&, float phase) { phases.push_back(phase); };
    Animator* a = Make(c);
    a->Play("Out");
    Step(2, kDt);
    a->SetSpeed(0);
    a->SetBool("Failure", true);
    Step(20, kDt);
    EXPECT_EQ(a->CurrentStateName(), "Out");
    EXPECT_NEAR(a->NormalizedTime(), 0.4f, 1e-5f);
    EXPECT_TRUE(m_Events.empty());
    EXPECT_NEAR(phases.back(), 0.4f, 1e-5f); // the frozen pose is still applied

    a->SetBool("Failure", false);
    a->SetSpeed(2);
    Step(2, kDt); // 0.4 + 2 x 0.2 / 0.5 = 1.2: done, and on to Hidden by exit time
    EXPECT_EQ(m_Events, (std::vector<std::string>{"OutDone"}));
    EXPECT_EQ(a->CurrentStateName(), "Hidden");

    // Phases: the fraction of the loop when looping, clamped at the end otherwise.
    a->Play("Fail");
    a->SetSpeed(1);
    Step(15, kDt);
    EXPECT_FLOAT_EQ(a->Phase(), 1.0f);
    a->Play("Idle", 1.3f);
    EXPECT_NEAR(a->Phase(), 0.3f, 1e-5f);

    // Reactivating the object restarts the entry state.
    Step(1, kDt);
    a->GetGameObject().SetActive(false);
    a->GetGameObject().SetActive(true);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, ListenersMayMoveTheAnimatorAndFaultyTransitionsAreNeverTaken) {
    auto c = std::make_shared<AnimatorController>();
    c->Name = "Faulty";
    c->AddBool("Flag");
    auto& a1 = c->AddState("A", 0.2f, true);
    a1.Events = {{"Jump", 0.5f}, {"NeverAfterJump", 0.6f}};
    c->AddState("B", 1.0f);
    c->AddTransition("A", "Nowhere", {{"Flag", Mode::If}});
    c->AddTransition("A", "B", {{"Flag", Mode::Greater, 1}});
    c->AddTransition("B", "A");
    Animator* a = Make(c);
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 3);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "unknown state 'Nowhere'"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "needs a condition or an exit time"));

    Subscription jump = Animator::OnEvent.Subscribe([](std::string key, Animator* who) {
        if (key == "Jump")
            who->Play("B");
    });
    a->SetBool("Flag", true);
    Step(2, kDt);
    EXPECT_EQ(a->CurrentStateName(), "B");
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Jump"}));
    Step(5, kDt);
    EXPECT_EQ(a->CurrentStateName(), "B");
}
