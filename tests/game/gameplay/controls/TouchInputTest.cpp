/*
 * Pushes pointer events into a real InputSystem and checks what comes out: the pad value, the
 * paw's position, the start of an attempt and the swipe ids raised. Each event gets a frame of its
 * own, so an assertion can follow the call directly. A drag steers only after two separate
 * signals, the CatWalkIn animator event and EnableGameInput; TouchInputTest gives both before a
 * test body runs. Gameflow and GameInstance hold state shared between tests, so the fixture resets
 * them on the way in and on the way out.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/CatAgent.h"
#include "game/gameplay/PawBody.h"
#include "game/gameplay/PhysicsCollider.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/TargetBody.h"
#include "game/gameplay/controls/InputHandler.h"
#include "game/gameplay/controls/SwipeDetector.h"
#include "game/player/PlaySession.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// With the gain of 1.2 used below, a drag of 180 / 1.2 = 150 pixels to the right fills the pad's x
// range. The expected values in these tests are worked out from this size, so changing it means
// recomputing them.
constexpr int kWidth = 720, kHeight = 1280; // a quarter: 180 x 320 pixels
const Vector3 kRest{-0.6f, 0.1f, 0.0f};

// Pointer events pushed into a real input system; one frame of one physics step per call.
class TouchFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(kWidth, kHeight);
        // The engine is handed plain pointers to the input system and the physics world; the
        // fixture keeps ownership of both.
        m_Engine->AddSystem(&m_Input, InputSystem::kOrder);
        m_World = std::make_unique<PhysicsWorld>();
        m_Engine->AddSystem(m_World.get());
        Gameflow::ResetForTests();
        GameInstance::ResetForTests();
        GameInstance::SetCurrentLevel(&m_Level);
        m_Subs += Gameflow::OnActionPhaseStart.Subscribe([this] { ++m_Starts; });
    }
    // The subscription goes first because its callback captures this fixture, and the world is
    // destroyed before the base class takes the engine down.
    void TearDown() override {
        m_Subs.Clear();
        m_World.reset();
        EngineFixture::TearDown();
        GameInstance::ResetForTests();
        Gameflow::ResetForTests();
    }
    void Frame() { Step(1, 0.02); }
    void Press(float x, float y) { Send(PointerEvent::Type::Press, x, y); }
    void Move(float x, float y) { Send(PointerEvent::Type::Move, x, y); }
    // Lifts the finger at its last reported position, so the release itself adds no movement to
    // the drag.
    void Release() { Send(PointerEvent::Type::Release, m_Last.x, m_Last.y); }
    // One event per frame keeps a press, a move and a release from being handled together in the
    // same update.
    void Send(PointerEvent::Type type, float x, float y) {
        m_Last = {x, y};
        m_Input.Push({type, m_Last});
        Frame();
    }

    InputSystem m_Input;
    std::unique_ptr<PhysicsWorld> m_World;
    LevelSettings m_Level;
    Subscriptions m_Subs;
    int m_Starts = 0;
    Vector2 m_Last{0, 0};
};

// A scene that a drag may start the attempt under, and one it may not.
void LoadTopScene(const char* name) {
    // The registry is static and this is called again for each test, so a name is registered only
    // the first time. The builder is empty because only the scene's name and presence matter here.
    if (!SceneManager::HasBuilder(name))
        SceneManager::RegisterBuilder(name, [](Scene) {});
    SceneManager::LoadScene(name, LoadSceneMode::Additive);
}

class TouchInputTest : public TouchFixture {
protected:
    // Builds the smallest cat that can be steered: a paw object at kRest, a probe with the
    // collider and rigidbody that carries the TargetBody, and an animator with the three
    // parameters. The handler is created after the construction scope closes, when the cat's
    // references and reach are already set.
    void SetUp() override {
        TouchFixture::SetUp();
        {
            ConstructionScope scope;
            GameObject* paw = GameObject::Create("Paw");
            paw->GetTransform().SetPosition(kRest);
            GameObject* probe = GameObject::Create("Probe");
            probe->AddComponent<BoxCollider>()->SetSize(Vector3(0.1f));
            probe->AddComponent<Rigidbody>();
            probe->AddComponent<PhysicsCollider>();
            GameObject* catObject = GameObject::Create("Cat");
            auto controller = std::make_shared<AnimatorController>();
            controller->AddFloat("Horizontal");
            controller->AddFloat("Vertical");
            controller->AddBool("ResetFail", true);
            catObject->AddComponent<Animator>()->SetController(controller);
            m_Cat = catObject->AddComponent<CatAgent>();
            m_Cat->PawBody = paw->AddComponent<PawBody>();
            m_Cat->TargetBody = probe->AddComponent<TargetBody>();
            // A reach of 1 lets the tests compare the paw with kRest plus the pad value, with no
            // scaling in between.
            m_Cat->PawReach = 1.0f;
            m_Probe = probe;
        }
        m_Handler = GameObject::Create("Controls")->AddComponent<InputHandler>();
        LoadTopScene("Intro");
        Frame();
        // What the level manager and the walk-in do before play.
        Animator::OnEvent.Raise("CatWalkIn", nullptr);
        m_Handler->EnableGameInput();
    }
    // Reads the probe, the object carrying the TargetBody, and not the object named Paw that only
    // marks the rest position.
    Vector3 Paw() const { return m_Probe->GetTransform().Position(); }

    CatAgent* m_Cat = nullptr;
    InputHandler* m_Handler = nullptr;
    GameObject* m_Probe = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST_F(TouchInputTest, PadFollowsRightAndUpDragsClampedToTheUnitSquare) {
    struct Case {
        const char* name;
        std::vector<Vector2> moves; // pointer positions after pressing at (360, 600)
        Vector2 pad;
    };
    // The pad gains 1.2 * dx / 180 and 1.2 * dy / 320 per move and is clamped after each one.
    // Going from 360 to 450 gives 0.6, and 540 would give 1.2, held at 1. Up 128 pixels gives
    // 0.48. In the overshoot case the excess of the first move is forgotten, so coming back 20
    // pixels lowers the pad at once to 0.867; an unclamped sum would still be above 1.
    const std::vector<Case> cases{
        {"left and down only", {{300, 600}, {200, 500}}, {0, 0}},
        {"a quarter of the width right", {{450, 600}, {540, 600}}, {1, 0}},
        {"up by a tenth of the height", {{360, 728}}, {0, 0.48f}},
        {"overshoot then back", {{600, 600}, {580, 600}}, {1 - 20 * 1.2f / 180, 0}},
        {"back left past the start", {{450, 600}, {200, 600}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(360, 600);
        // Also proves that the value left by the previous case is cleared by the press.
        EXPECT_EQ(m_Handler->Pad(), Vector3(0));
        for (const Vector2& p : c.moves)
            Move(p.x, p.y);
        EXPECT_NEAR(m_Handler->Pad().x, c.pad.x, 1e-4f);
        EXPECT_NEAR(m_Handler->Pad().y, c.pad.y, 1e-4f);
        EXPECT_EQ(m_Handler->Pad().z, 0.0f);
        ExpectNear(Paw(), kRest + m_Handler->Pad());
        Release(); // lifting the finger sends the paw to rest
        ExpectNear(Paw(), kRest);
    }
}

TEST_F(TouchInputTest, TheFirstDragPastTheThresholdStartsTheAttemptOnce) {
    // At gain 1.2 a tenth of the pad is 15 pixels of a 720-pixel screen: 4 pixels a step.
    Press(100, 600);
    // Three steps make 12 pixels, a pad of 0.08, just short of the 0.1 threshold. The fourth
    // reaches 16 pixels and about 0.107.
    for (int i = 1; i <= 3; ++i)
        Move(100 + 4.0f * i, 600);
    EXPECT_EQ(m_Starts, 0);
    EXPECT_FALSE(m_Handler->ActivatedGame());
    Move(116, 600);
    EXPECT_EQ(m_Starts, 1);
    EXPECT_TRUE(m_Handler->ActivatedGame());
    EXPECT_TRUE(PlaySession::Current().Active);

    Move(200, 600);
    Release();
    Press(400, 300);
    Move(500, 300);
    EXPECT_EQ(m_Starts, 1) << "a second drag does not start the attempt again";

    // The next attempt starts from input again.
    Gameflow::OnActionPhaseReset.Raise();
    // The finger is still down from the second drag. The 20 pixels that follow are worth 0.13 on
    // their own, enough to pass the threshold whatever the pad held before.
    PlaySession::Current().Active = false;
    Move(520, 300);
    EXPECT_EQ(m_Starts, 2);
}

TEST_F(TouchInputTest, AnotherScreenOnTopKeepsThePawStillUntilTheAttemptStarts) {
    // Goes on top of the Intro scene from SetUp. The pad still follows the finger, 60 pixels
    // making 0.4, but the value neither starts the attempt nor reaches the paw.
    LoadTopScene("TestResultScreen");
    Press(100, 600);
    Move(160, 600);
    EXPECT_EQ(m_Starts, 0);
    EXPECT_GT(m_Handler->Pad().x, 0.1f);
    ExpectNear(Paw(), kRest);
}

TEST_F(TouchInputTest, PressingAgainRestartsThePadWhereverTheFingerLands) {
    Press(100, 600);
    Move(190, 600);
    EXPECT_NEAR(m_Handler->Pad().x, 0.6f, 1e-4f);
    Release();
    // Landing 410 pixels to the right of the last position must not count as a drag. The 18 pixels
    // moved afterwards give 0.12, measured from the new landing point.
    Press(600, 100);
    EXPECT_EQ(m_Handler->Pad(), Vector3(0));
    ExpectNear(Paw(), kRest);
    Move(618, 100);
    EXPECT_NEAR(m_Handler->Pad().x, 0.12f, 1e-4f);
}

TEST_F(TouchInputTest, NothingSteersBeforeTheWalkInNorAfterTheLastStar) {
    struct Case {
        const char* name;
        void (*block)(InputHandler&);
    };
    // The last star also stops the cat itself, so it goes last.
    for (const Case& c : {Case{"input off", [](InputHandler& h) { h.DisableGameInput(); }},
                          Case{"last star", [](InputHandler&) { PickupStar::OnLastStarPickedUp.Raise(); }}}) {
        SCOPED_TRACE(c.name);
        c.block(*m_Handler);
        EXPECT_FALSE(m_Handler->GameInputEnabled());
        Press(100, 600);
        // A drag of 200 pixels would fill the pad and start an attempt if it were read, so a paw
        // at rest shows that it was ignored.
        Move(300, 600);
        ExpectNear(Paw(), kRest);
        Release();
        m_Handler->EnableGameInput();
    }

    // A handler that has not seen the walk-in yet ignores every drag.
    Destroy(&m_Handler->GetGameObject());
    Frame();
    // From here on m_Handler refers to a destroyed object; only fresh may be used.
    InputHandler* fresh = GameObject::Create("Controls")->AddComponent<InputHandler>();
    Frame();
    EXPECT_FALSE(fresh->GameInputEnabled());
    fresh->EnableGameInput();
    Press(100, 600);
    Move(300, 600);
    EXPECT_EQ(fresh->Pad(), Vector3(0));
    // The count has not been reset since SetUp, so this also covers the drags blocked in the loop
    // above.
    EXPECT_EQ(m_Starts, 0);
    Animator::OnEvent.Raise("CatWalkIn", nullptr);
    Press(100, 600);
    Move(300, 600);
    EXPECT_TRUE(fresh->AnimationReady());
    EXPECT_EQ(m_Starts, 1);
}

namespace {

using Stamp = SwipeDetector::TouchStamp;

SwipeDetector::SwipeData Rightward(bool release = false) {
    SwipeDetector::SwipeData s;
    s.id = "Right";
    // Rightward movement sits at -90 degrees in this convention, so the range accepts directions
    // up to 45 degrees either side of it.
    s.angle = {-135, -45};
    s.release = release;
    s.maxTime = 0.5f;
    s.minDistance = 100;
    return s;
}

} // namespace

TEST(SwipeDataTest, EvaluatesTheRecentPathSegmentBySegment) {
    struct Case {
        const char* name;
        std::vector<Stamp> samples;
        bool passes;
    };
    // Evaluated at time 1.0 with a window of 0.5 seconds and a minimum of 100 pixels. In the
    // upward turn the whole path is long enough, but its middle segment goes 5 right and 30 up and
    // leaves the angle range. In the slow case the samples at 0.2 and 0.4 are too old, which
    // leaves a single point although the full path spans 120 pixels.
    const std::vector<Case> cases{
        {"straight right", {{{0, 0}, 0.8f}, {{60, 0}, 0.9f}, {{120, 5}, 1.0f}}, true},
        {"right with small wobbles",
         {{{0, 0}, 0.7f}, {{40, 8}, 0.8f}, {{80, -5}, 0.9f}, {{110, 0}, 1.0f}},
         true},
        {"turns upward on one segment",
         {{{0, 0}, 0.8f}, {{50, 0}, 0.85f}, {{55, 30}, 0.9f}, {{115, 30}, 1.0f}},
         false},
        {"too short", {{{0, 0}, 0.8f}, {{90, 0}, 1.0f}}, false},
        {"too slow", {{{0, 0}, 0.2f}, {{60, 0}, 0.4f}, {{120, 0}, 1.0f}}, false},
        {"leftward", {{{120, 0}, 0.8f}, {{0, 0}, 1.0f}}, false},
        {"jitter only", {{{0, 0}, 0.9f}, {{3, 2}, 1.0f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rightward().Evaluate(c.samples, 1.0f), c.passes);
    }
}

class SwipeDetectorTest : public TouchFixture {};

TEST_F(SwipeDetectorTest, ReleaseSwipesFireOnceOnLiftAndMoveSwipesWhileTheyHold) {
    auto* detector = GameObject::Create("Swipes")->AddComponent<SwipeDetector>();
    SwipeDetector::SwipeData lifted = Rightward(true);
    lifted.id = "Lifted";
    detector->m_Swipes = {Rightward(false), lifted};
    std::vector<std::string> fired;
    m_Subs += SwipeDetector::OnSwipe.Subscribe([&](const std::string& id) { fired.push_back(id); });

    Press(100, 500);
    Move(160, 500);
    EXPECT_TRUE(fired.empty());
    Move(220, 500); // 120 pixels: the moving swipe passes from here on
    Move(240, 500);
    Frame(); // held still: no new sample, the condition still holds
    EXPECT_EQ(fired, (std::vector<std::string>{"Right", "Right", "Right"}));
    fired.clear();
    // The lift raises only the release swipe; the moving one stays silent although the path still
    // meets its distance. The extra frame shows that nothing is repeated.
    Release();
    Frame();
    EXPECT_EQ(fired, (std::vector<std::string>{"Lifted"}));
    EXPECT_TRUE(detector->Samples().empty());
}

// A finger already resting on the screen when input starts being read moves nothing: the
// attempt needs a real drag from where the finger rests.
TEST_F(TouchInputTest, AFingerHeldWhileInputWasIgnoredNeedsARealDragToStart) {
    struct Case {
        const char* name;
        std::function<void()> ignore, resume;
    };
    // Each case pairs a way to make the handler ignore input with the signal that ends it. The
    // first replaces m_Handler, so the code after it works with the new handler.
    const Case cases[] = {
        {"the cat's walk-in",
         [this] {
             pz::Destroy(&m_Handler->GetGameObject());
             Frame();
             m_Handler = GameObject::Create("Controls")->AddComponent<InputHandler>();
             Frame();
             m_Handler->EnableGameInput(); // at the reset, before the walk-in has ended
         },
         [] { Animator::OnEvent.Raise("CatWalkIn", nullptr); }},
        {"game input off (the first-time prompt)", [this] { m_Handler->DisableGameInput(); },
         [this] { m_Handler->EnableGameInput(); }},
    };
    // An earlier drag leaves its last position behind.
    Press(100, 600);
    // In the first case, a jump measured from this old x of 200 to the finger resting at 300 would
    // be worth 0.67 and would start an attempt by itself.
    Move(200, 600);
    Release();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gameflow::OnActionPhaseReset.Raise();
        PlaySession::Current().Active = false;
        // Earlier drags have already raised the counter, so each case compares against its value
        // at this point.
        const int starts = m_Starts;
        c.ignore();
        Press(300, 400);
        Frame();
        c.resume();
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_EQ(m_Starts, starts) << "the resting finger started the attempt";
        EXPECT_EQ(m_Handler->Pad(), Vector3(0));
        ExpectNear(Paw(), kRest);
        Move(320, 400); // 20 pixels: a pad of 0.13
        EXPECT_EQ(m_Starts, starts + 1);
        EXPECT_NEAR(m_Handler->Pad().x, 20 * 1.2f / 180, 1e-4f);
        Release();
    }
}
