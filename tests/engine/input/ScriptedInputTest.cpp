/*
 * Plays input scripts through a running engine and checks what game code would read from Input.
 * The fixture registers an InputSystem and a recorder component; Play parses a script into a
 * source for that system, Step advances the engine, and the recorder adds one Sample per physics
 * step and per frame step. Tests then pick samples by frame number, with frame n at n times the
 * step length when the step is constant. Taps, cues and the end time are checked on the
 * ScriptedInputSource itself, and warnings through the fixture's log.
 */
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

// One reading of the pointer. physics tells a FixedUpdate reading from an Update one, since the
// same press can show in both within a single frame.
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
    // The vector is borrowed and has to outlive the component.
    explicit PointerRecorder(std::vector<Sample>* out) : m_Out(out) {}

protected:
    void FixedUpdate() override { Record(true); }
    void Update() override { Record(false); }

private:
    void Record(bool physics) {
        // The values follow the field order of Sample; the three bools in the middle could be
        // swapped without a compile error.
        m_Out->push_back({Time::FrameCount(), physics, Input::GetPointerDown(), Input::GetPointer(),
                          Input::GetPointerUp(), Input::PointerPosition()});
    }
    std::vector<Sample>* m_Out;
};

class ScriptedInputTest : public test::EngineFixture {
protected:
    // m_Input belongs to the fixture and the engine is only given its address, so TearDown takes
    // it out again before the base class tears down.
    void SetUp() override {
        EngineFixture::SetUp();
        m_Engine->AddSystem(&m_Input, InputSystem::kOrder);
        GameObject::Create("Recorder")->AddComponent<PointerRecorder>(&m_Samples);
    }
    void TearDown() override {
        m_Engine->RemoveSystem(&m_Input);
        // The screen size is global, and the drag test changes it; putting it back keeps later
        // tests independent of the order they run in.
        Screen::SetSize(720, 1280);
        EngineFixture::TearDown();
    }

    // Ownership of the source moves to m_Input, so the returned reference is good only while that
    // source stays set; another Play replaces it. Script times count on the engine's clock and not
    // from this call.
    ScriptedInputSource& Play(const std::string& text) {
        auto source = std::make_unique<ScriptedInputSource>(InputScript::Parse(text, "test.txt"));
        ScriptedInputSource& ref = *source;
        m_Input.SetSource(std::move(source));
        return ref;
    }
    // The result keeps the recorded order, so for physics samples index 0 is the first physics
    // step of the frame.
    std::vector<Sample> Samples(uint64_t frame, bool physics) const {
        std::vector<Sample> out;
        for (const Sample& s : m_Samples)
            if (s.frame == frame && s.physics == physics)
                out.push_back(s);
        return out;
    }
    // Counts samples and not presses: an edge that stayed visible for two steps would give 2, so a
    // result of 1 shows that it was reported exactly once.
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
    // Two steps are the least that can show the edge ending after the first; stopping here also
    // keeps the indexing below in bounds.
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
    // held is already false in the step that reports the release.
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

    // At 0.01 s a frame the press at 0.03 lands in frame 3, which has no physics step. Update sees
    // it there and FixedUpdate one frame later, so the edge is kept separately for the two:
    // consuming it in Update must not hide it from physics, nor may frame 4 report it to Update
    // again.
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
    // The probe is a local, so it has to leave the engine before the test returns.
    m_Engine->RemoveSystem(&probe);
    // Five steps in 0.1 s: two in the first frame and three in the second. The press at 0.1 lands
    // in the second frame, so its first step, the third overall, is the one that sees it.
    EXPECT_EQ(probe.down, (std::vector<bool>{false, false, true, false, false}));
}

TEST_F(ScriptedInputTest, PressAndReleaseInOneFrameBothReport) {
    Play("at 0.1 press 10 10\nat 0.1 release 20 20\n");
    Step(3, 0.05);
    // Both edges survive within one frame, but held and the position show the state after the last
    // event.
    const Sample frame = Samples(2, false)[0];
    EXPECT_TRUE(frame.down);
    EXPECT_TRUE(frame.up);
    EXPECT_FALSE(frame.held);
    EXPECT_EQ(frame.position, Vector2(20, 20));
    EXPECT_TRUE(Samples(2, true)[0].down && Samples(2, true)[0].up);
}

TEST_F(ScriptedInputTest, DragPressesMovesEveryFrameAndReleasesAtItsEnd) {
    // On this screen the drag runs from (100, 100) to (200, 300), as 50% of 400 is 200, and 10%
    // and 30% of 1000 are 100 and 300. One 0.025 s frame is a quarter of its 0.1 s, so each adds
    // (25, 50).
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
        // The release falls in frame 8 itself, so the pointer is at the end point there but no
        // longer held.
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
    // The handler's return value says whether the element was found; false is what brings up the
    // warning with the script line.
    source.SetTapHandler([&](const std::string& element) {
        tapped.push_back(element);
        return element == "PlayButton";
    });
    Step(3, 0.05);
    EXPECT_EQ(tapped, (std::vector<std::string>{"PlayButton", "Nowhere"}));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "test.txt line 2: no UI element \"Nowhere\""));
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 1);

    m_Log->Clear();
    // This new source has no tap handler, so the tap fails with a different message. The clock
    // already stands at 0.15 s from the steps above, so three more frames are enough to pass 0.2.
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
    // Ten named misses plus one summary line; the summary counts the other 25 - 10 = 15.
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 11);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "test.txt line 10: no UI element"));
    EXPECT_FALSE(m_Log->Contains(LogLevel::Warning, "test.txt line 11: no UI element"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "15 more missed taps not shown"));
}

// A session's script: the part before any `on` runs from start-up; each section runs when its
// cue is raised, timed from that frame, the k-th section of a cue at its k-th raise, beside the
// others; a raise with no section left does nothing; a section's `end` ends the run that long
// after its cue, and a drag in a section is drawn along its line from the cue's frame.
TEST_F(ScriptedInputTest, SectionsPlayWhenTheirCuesAreRaisedTimedFromTheCue) {
    // The number is part of the cue's name and not a repeat count: "ready 1" has two sections
    // here, and each raise of it starts the next one.
    ScriptedInputSource& source = Play("end 100\n"
                                       "at 0.1 tap Boot\n"
                                       "on ready 1\n"
                                       "at 0.1 tap First\n"
                                       "on won 1\n"
                                       "at 0 tap Won\n"
                                       "on ready 1\n"
                                       "at 0.1 tap Second\n"
                                       "drag 0.2 0.4 0 0 100 0\n"
                                       "end 1.0\n");
    std::vector<std::pair<std::string, uint64_t>> tapped;
    source.SetTapHandler([&](const std::string& element) {
        tapped.emplace_back(element, Time::FrameCount());
        return true;
    });
    // This comes from the `end 100` before the first section. The run is over long before that,
    // through the end in the second "ready 1" section.
    EXPECT_TRUE(source.HasEnd());
    Step(4, 0.05);
    const uint64_t first = Time::FrameCount();
    EXPECT_TRUE(source.Cue("ready 1"));
    Step(4, 0.05);
    EXPECT_TRUE(source.Cue("won 1"));
    EXPECT_FALSE(source.Cue("won 2")) << "no section of that cue";
    Step(2, 0.05);
    EXPECT_TRUE(source.Cue("ready 1"));
    EXPECT_FALSE(source.Cue("won 1")) << "its one section has played";
    // At 0.05 s a frame, the times in this section become frame offsets from here: the tap at +2,
    // the drag from +4 to +8 and the end at +20.
    const uint64_t second = Time::FrameCount();
    Step(12, 0.05);
    ASSERT_EQ(tapped.size(), 4u);
    EXPECT_EQ(tapped[0].first, "Boot");
    EXPECT_EQ(tapped[1].first, "First");
    EXPECT_EQ(tapped[1].second, first + 2) << "0.1 s after the frame of its cue";
    EXPECT_EQ(tapped[2].first, "Won");
    EXPECT_EQ(tapped[3].first, "Second");
    EXPECT_EQ(tapped[3].second, second + 2);
    EXPECT_TRUE(Samples(second + 4, false)[0].down) << "the drag presses 0.2 s after its cue";
    EXPECT_NEAR(Samples(second + 5, false)[0].position.x, 25.0f, 0.5f) << "a quarter along its line";
    EXPECT_TRUE(Samples(second + 8, false)[0].up);
    // Only 12 frames, or 0.6 s, have passed since the cue; the 8 steps that follow make it the
    // full 1 s.
    EXPECT_FALSE(source.EndReached());
    Step(8, 0.05);
    EXPECT_TRUE(source.EndReached()) << "1 s after the second section's cue";

    // A section's end is no bound of the run: its cue may never come.
    EXPECT_FALSE(Play("on ready 1\nend 1\n").HasEnd());
}

// What an `on` line and a section's `end` refuse, said with the line, the rest playing on.
TEST_F(ScriptedInputTest, BadSectionLinesAreNamedAndSkipped) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"on\n", "line 1: missing values, expected \"on CUE\""},
        {"on ready 1\nend 2\nend 3\n", "line 3: the section of line 1 already ends"},
        {"on ready 1\nend -1\n", "line 2: bad time \"-1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        m_Log->Clear();
        // Parsing alone raises these errors, so no source is played.
        const InputScript script = InputScript::Parse(c.script, "test.txt");
        EXPECT_EQ(script.ErrorCount(), 1);
        EXPECT_TRUE(m_Log->Contains(LogLevel::Error, std::string("test.txt ") + c.message));
    }
    const InputScript named = InputScript::Parse("on  won 12  \nat 1 tap A\n", "test.txt");
    // Section 0 is the part before any `on` and exists even when it is empty, so the first `on`
    // opens section 1.
    ASSERT_EQ(named.Sections().size(), 2u);
    EXPECT_EQ(named.Sections()[1].cue, "won 12") << "the rest of the line, trimmed";
    EXPECT_EQ(named.Commands()[0].section, 1u);
}

// Development tools read keys and the secondary button in their frame hooks; neither may press,
// move or release the primary pointer the game plays with.
class DevInputRecorder final : public Component {
public:
    // Frame numbers in which each edge was seen; a key or button reported for two frames would
    // leave two entries.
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
    // The recorder in the fixture is running too, so a key that leaked into the primary pointer
    // would show up in these counts.
    EXPECT_EQ(CountDown(false) + CountDown(true), 0);
    EXPECT_EQ(Input::PointerPosition(), Vector2(10, 20)) << "a key does not move the pointer";

    // A second press while the button is held is not a new press.
    m_Input.Push({PointerEvent::Type::SecondaryPress, {30, 40}});
    m_Input.Push({PointerEvent::Type::SecondaryPress, {30, 40}});
    Step(1, 0.05);
    m_Input.Push({PointerEvent::Type::SecondaryPress, {30, 40}});
    Step(1, 0.05);
    // A release followed by a press within one frame does count as a new press. With the first
    // press above that makes two frames; the repeats while held add none.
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
    // Nine frames reach 0.45 s; the tenth gets to 0.5.
    Step(9, 0.05);
    EXPECT_FALSE(source.EndReached());
    Step(1, 0.05);
    EXPECT_TRUE(source.EndReached());
}

TEST_F(ScriptedInputTest, TheNewestInputSystemIsCurrentWhileItLives) {
    // Being current depends on the object's lifetime and not on being registered with the engine.
    // TearDown removes m_Input once more, so RemoveSystem has to accept a system that is already
    // gone.
    m_Engine->RemoveSystem(&m_Input);
    InputSystem* current = InputSystem::Current();
    EXPECT_EQ(current, &m_Input);
    {
        // A newer system takes over while it lives, then hands back.
        InputSystem other;
        other.Push({PointerEvent::Type::Press, {1, 2}});
        // Pushed events wait in a queue until the frame begins. This system is not registered with
        // the engine, so the test begins the frame by hand.
        other.BeginFrame();
        EXPECT_TRUE(Input::GetPointer());
        EXPECT_EQ(Input::PointerPosition(), Vector2(1, 2));
    }
    EXPECT_EQ(InputSystem::Current(), &m_Input);
    // The press went to the other system alone, so nothing of it is left once m_Input is current
    // again.
    EXPECT_FALSE(Input::GetPointer());
}

} // namespace
} // namespace pz
