#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/EngineFixture.h"

namespace pz {
namespace {

struct Sample {
    uint64_t frame = 0;
    bool physics = false;
    bool down = false;
    bool held = false;
    bool up = false;
    Vector2 position{0, 0};
};

// Records what the game would read, in every physics step and every frame step.
class PointerRecorder final : public Component {
public:
    explicit PointerRecorder(std::vector<Sample>* out) : m_Out(out) {}

protected:
    void FixedUpdate() override { Record(true); }
    void Update() override { Record(false); }

private:
    void Record(bool physics) {
        m_Out->push_back({Time::FrameCount(), physics, Input::GetPointerDown(), Input::GetPointer(),
                          Input::GetPointerUp(), Input::PointerPosition()});
    }
    std::vector<Sample>* m_Out;
};

class ScriptedInputTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Engine->AddSystem(&m_Input, InputSystem::kOrder);
        GameObject::Create("Recorder")->AddComponent<PointerRecorder>(&m_Samples);
    }
    void TearDown() override {
        m_Engine->RemoveSystem(&m_Input);
        Screen::SetSize(720, 1280);
        EngineFixture::TearDown();
    }

    ScriptedInputSource& Play(const std::string& text) {
        auto source = std::make_unique<ScriptedInputSource>(InputScript::Parse(text, "test.txt"));
        ScriptedInputSource& ref = *source;
        m_Input.SetSource(std::move(source));
        return ref;
    }
    std::vector<Sample> Samples(uint64_t frame, bool physics) const {
        std::vector<Sample> out;
        for (const Sample& s : m_Samples)
            if (s.frame == frame && s.physics == physics)
                out.push_back(s);
        return out;
    }
    int CountDown(bool physics) const {
        int n = 0;
        for (const Sample& s : m_Samples)
            n += s.physics == physics && s.down;
        return n;
    }
    int CountUp(bool physics) const {
        int n = 0;
        for (const Sample& s : m_Samples)
            n += s.physics == physics && s.up;
        return n;
    }

    InputSystem m_Input;
    std::vector<Sample> m_Samples;
};

TEST_F(ScriptedInputTest, PressAndReleaseShowInTheFirstPhysicsStepAndTheFrameStepOnly) {
    Play("at 0.1 press 100 200\nat 0.2 release 120 220\n");
    Step(6, 0.05); // two or three physics steps a frame; the press lands in frame 2, the release in frame 4

    const auto pressSteps = Samples(2, true);
    ASSERT_GE(pressSteps.size(), 2u);
    EXPECT_TRUE(pressSteps[0].down);
    for (size_t i = 1; i < pressSteps.size(); ++i)
        EXPECT_FALSE(pressSteps[i].down) << "step " << i;
    for (const Sample& s : pressSteps)
        EXPECT_TRUE(s.held);
    EXPECT_EQ(pressSteps[0].position, Vector2(100, 200));
    ASSERT_EQ(Samples(2, false).size(), 1u);
    EXPECT_TRUE(Samples(2, false)[0].down);

    EXPECT_TRUE(Samples(3, false)[0].held);
    EXPECT_FALSE(Samples(3, false)[0].down);

    const auto releaseSteps = Samples(4, true);
    ASSERT_GE(releaseSteps.size(), 2u);
    EXPECT_TRUE(releaseSteps[0].up);
    EXPECT_FALSE(releaseSteps[1].up);
    EXPECT_FALSE(releaseSteps[0].held);
    EXPECT_TRUE(Samples(4, false)[0].up);
    EXPECT_EQ(Samples(4, false)[0].position, Vector2(120, 220));

    EXPECT_EQ(CountDown(true), 1);
    EXPECT_EQ(CountDown(false), 1);
    EXPECT_EQ(CountUp(true), 1);
    EXPECT_EQ(CountUp(false), 1);
}

TEST_F(ScriptedInputTest, APressInAFrameWithoutPhysicsStepsReachesTheNextPhysicsStep) {
    Play("at 0.03 press 5 5\n");
    Step(6, 0.01); // physics steps run in even frames only

    ASSERT_TRUE(Samples(3, true).empty());
    EXPECT_TRUE(Samples(3, false)[0].down);
    ASSERT_EQ(Samples(4, true).size(), 1u);
    EXPECT_TRUE(Samples(4, true)[0].down);
    EXPECT_FALSE(Samples(4, false)[0].down);
    EXPECT_EQ(CountDown(true), 1);
    EXPECT_EQ(CountDown(false), 1);
}

TEST_F(ScriptedInputTest, SystemsSteppedAfterInputSeeTheSamePhysicsStep) {
    // Contact reports come from a system stepped after the input system.
    struct StepProbe final : EngineSystem {
        std::vector<bool> down;
        void PhysicsStep(float) override { down.push_back(Input::GetPointerDown()); }
    } probe;
    m_Engine->AddSystem(&probe, InputSystem::kOrder + 1);
    Play("at 0.1 press 5 5\n");
    Step(2, 0.05);
    m_Engine->RemoveSystem(&probe);
    EXPECT_EQ(probe.down, (std::vector<bool>{false, false, true, false, false}));
}

TEST_F(ScriptedInputTest, PressAndReleaseInOneFrameBothReport) {
    Play("at 0.1 press 10 10\nat 0.1 release 20 20\n");
    Step(3, 0.05);
    const Sample frame = Samples(2, false)[0];
    EXPECT_TRUE(frame.down);
    EXPECT_TRUE(frame.up);
    EXPECT_FALSE(frame.held);
    EXPECT_EQ(frame.position, Vector2(20, 20));
    EXPECT_TRUE(Samples(2, true)[0].down && Samples(2, true)[0].up);
}

TEST_F(ScriptedInputTest, DragPressesMovesEveryFrameAndReleasesAtItsEnd) {
    Screen::SetSize(400, 1000);
    Play("drag 0.1 0.2 100 10% 50% 30%\n");
    Step(10, 0.025); // the drag spans frames 4 to 8

    const std::vector<std::pair<uint64_t, Vector2>> expected = {
        {4, {100, 100}}, {5, {125, 150}}, {6, {150, 200}}, {7, {175, 250}}, {8, {200, 300}}};
    for (const auto& [frame, position] : expected) {
        SCOPED_TRACE(frame);
        const Sample s = Samples(frame, false)[0];
        EXPECT_NEAR(s.position.x, position.x, 1e-3);
        EXPECT_NEAR(s.position.y, position.y, 1e-3);
        EXPECT_EQ(s.held, frame < 8);
    }
    EXPECT_TRUE(Samples(4, false)[0].down);
    EXPECT_TRUE(Samples(8, false)[0].up);
    EXPECT_FALSE(Samples(3, false)[0].held);
    EXPECT_EQ(CountDown(false), 1);
    EXPECT_EQ(CountUp(false), 1);
}

TEST_F(ScriptedInputTest, TapsGoToTheHandlerAndUnknownElementsAreNamedWithTheirLine) {
    ScriptedInputSource& source = Play("at 0.1 tap PlayButton\nat 0.1 tap Nowhere\n");
    std::vector<std::string> tapped;
    source.SetTapHandler([&](const std::string& element) {
        tapped.push_back(element);
        return element == "PlayButton";
    });
    Step(3, 0.05);
    EXPECT_EQ(tapped, (std::vector<std::string>{"PlayButton", "Nowhere"}));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "test.txt line 2: no UI element \"Nowhere\""));
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 1);

    m_Log->Clear();
    Play("at 0.2 tap PlayButton\n");
    Step(3, 0.05);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "test.txt line 1: cannot tap \"PlayButton\""));
}

// A bot's script that taps at nothing again and again names the first ten and counts the rest
// in one line once the script has run out, instead of a line each.
TEST_F(ScriptedInputTest, RepeatedMissedTapsAreNamedTenTimesThenCounted) {
    std::string script;
    for (int i = 0; i < 25; ++i)
        script += "at 0.1 tap Nowhere\n";
    ScriptedInputSource& source = Play(script);
    source.SetTapHandler([](const std::string&) { return false; });
    Step(3, 0.05);
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 11);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "test.txt line 10: no UI element"));
    EXPECT_FALSE(m_Log->Contains(LogLevel::Warning, "test.txt line 11: no UI element"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "15 more missed taps not shown"));
}

// Development tools read keys and the secondary button in their frame hooks; neither may press,
// move or release the primary pointer the game plays with.
class DevInputRecorder final : public Component {
public:
    std::vector<uint64_t> keyFrames;
    std::vector<uint64_t> secondaryFrames;

protected:
    void Update() override {
        if (Input::GetKeyDown(Key::F1))
            keyFrames.push_back(Time::FrameCount());
        if (Input::GetSecondaryPointerDown())
            secondaryFrames.push_back(Time::FrameCount());
    }
};

TEST_F(ScriptedInputTest, KeysAndTheSecondaryButtonReportInOneFrameAndLeaveThePointerAlone) {
    auto* recorder = GameObject::Create("Dev")->AddComponent<DevInputRecorder>();
    Play("at 0.1 move 10 20\nat 0.2 key F1\n");
    Step(6, 0.05);
    ASSERT_EQ(recorder->keyFrames.size(), 1u) << "a key goes down once";
    EXPECT_EQ(CountDown(false) + CountDown(true), 0);
    EXPECT_EQ(Input::PointerPosition(), Vector2(10, 20)) << "a key does not move the pointer";

    // A second press while the button is held is not a new press.
    m_Input.Push({PointerEvent::Type::SecondaryPress, {30, 40}});
    m_Input.Push({PointerEvent::Type::SecondaryPress, {30, 40}});
    Step(1, 0.05);
    m_Input.Push({PointerEvent::Type::SecondaryPress, {30, 40}});
    Step(1, 0.05);
    m_Input.Push({PointerEvent::Type::SecondaryRelease, {30, 40}});
    m_Input.Push({PointerEvent::Type::SecondaryPress, {31, 41}});
    Step(1, 0.05);
    EXPECT_EQ(recorder->secondaryFrames.size(), 2u);
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(CountDown(false) + CountDown(true) + CountUp(false) + CountUp(true), 0);
    EXPECT_EQ(Input::PointerPosition(), Vector2(31, 41)) << "the mouse is where it was clicked";
}

TEST_F(ScriptedInputTest, EndIsReachedInTheFrameThatGetsThere) {
    ScriptedInputSource& source = Play("end 0.5\n");
    Step(9, 0.05);
    EXPECT_FALSE(source.EndReached());
    Step(1, 0.05);
    EXPECT_TRUE(source.EndReached());
}

TEST_F(ScriptedInputTest, TheNewestInputSystemIsCurrentWhileItLives) {
    m_Engine->RemoveSystem(&m_Input);
    InputSystem* current = InputSystem::Current();
    EXPECT_EQ(current, &m_Input);
    {
        // A newer system takes over while it lives, then hands back.
        InputSystem other;
        other.Push({PointerEvent::Type::Press, {1, 2}});
        other.BeginFrame();
        EXPECT_TRUE(Input::GetPointer());
        EXPECT_EQ(Input::PointerPosition(), Vector2(1, 2));
    }
    EXPECT_EQ(InputSystem::Current(), &m_Input);
    EXPECT_FALSE(Input::GetPointer());
}

} // namespace
} // namespace pz
