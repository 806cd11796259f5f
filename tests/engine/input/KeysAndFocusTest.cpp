/*
 * Drives keys, window focus and canvas scaling through a running engine. Events are queued in an
 * InputSystem, either by Push or by a script set as its source, and take effect when Step runs the
 * next frame; the static Keyboard and WindowFocus calls are read after that. WindowFocus is static
 * state that outlives a single test, so the fixture resets it before and after. The canvas test
 * needs no input and works by changing the screen size.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/WindowFocus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

class KeysAndFocusTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        WindowFocus::Reset();
        m_Engine->AddSystem(&m_Input, InputSystem::kOrder);
    }
    void TearDown() override {
        // The engine was given a pointer to m_Input, a member of this fixture, so it is taken out
        // before the base fixture tears down.
        m_Engine->RemoveSystem(&m_Input);
        WindowFocus::Reset();
        EngineFixture::TearDown();
    }
    // Queues an event without setting a position. Focus events carry the default key too, which
    // has no meaning for them.
    void Push(PointerEvent::Type type, Key key = Key::Escape) {
        PointerEvent e;
        e.type = type;
        e.key = key;
        m_Input.Push(e);
    }
    InputSystem m_Input;
};

} // namespace

// A key held down (the system repeating it) is one press; the pointer stays where it was.
TEST_F(KeysAndFocusTest, AHeldKeyIsOnePress) {
    // Puts the pointer somewhere other than the position Push leaves in its events; otherwise a
    // key event that moved the pointer could go unnoticed.
    m_Input.Push({PointerEvent::Type::Move, {100, 200}});
    Step();
    int downs = 0;
    for (int frame = 0; frame < 4; ++frame) {
        // Four downs with no KeyUp between them stand for the system's repeats. GetKeyDown is true
        // in the first frame alone, so downs ends at 1, while GetKey stays true through all four.
        Push(PointerEvent::Type::KeyDown);
        Step();
        downs += Keyboard::GetKeyDown(Key::Escape);
        EXPECT_TRUE(Keyboard::GetKey(Key::Escape));
        EXPECT_FALSE(Keyboard::GetKeyDown(Key::P));
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(m_Input.Position(), Vector2(100, 200)) << "keys do not move the pointer";
    Push(PointerEvent::Type::KeyUp);
    Step();
    EXPECT_FALSE(Keyboard::GetKey(Key::Escape));
    Push(PointerEvent::Type::KeyDown);
    Step();
    EXPECT_TRUE(Keyboard::GetKeyDown(Key::Escape)) << "let go and pressed again: a new press";
}

// A lost focus is reported once, inside the frame, and lets go of held keys (their release is
// not heard in the background).
TEST_F(KeysAndFocusTest, FocusChangesAreReportedOnceAndReleaseHeldKeys) {
    std::vector<bool> seen;
    Subscription s = WindowFocus::OnFocusChanged.Subscribe([&](bool f) { seen.push_back(f); });
    Push(PointerEvent::Type::KeyDown);
    Step();
    Push(PointerEvent::Type::FocusLost);
    // The second loss changes nothing, so the two together must give a single report.
    Push(PointerEvent::Type::FocusLost);
    EXPECT_TRUE(seen.empty()) << "reported when the frame samples its input";
    Step();
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    EXPECT_FALSE(WindowFocus::HasFocus());
    // No KeyUp was pushed: losing the focus is what cleared the key.
    EXPECT_FALSE(Keyboard::GetKey(Key::Escape));
    Push(PointerEvent::Type::FocusGained);
    Push(PointerEvent::Type::KeyDown);
    Step();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // This counts as a new press only because the loss let go of Escape. Had the key still been
    // held, the KeyDown would pass for a repeat.
    EXPECT_TRUE(Keyboard::GetKeyDown(Key::Escape));
}

// Scripts press keys and change the focus; a bad key or state is one error line, skipped.
TEST_F(KeysAndFocusTest, ScriptsPressKeysAndChangeTheFocus) {
    const InputScript script = InputScript::Parse("at 0.1 key escape\n"
                                                  "at 0.2 keydown p\n"
                                                  "at 0.3 keyup p\n"
                                                  "at 0.4 focus lost\n"
                                                  "at 0.5 key tab\n"
                                                  "at 0.5 focus maybe\n",
                                                  "keys.txt");
    // Four of the six lines stay; "tab" is not a known key and "maybe" is not a focus state.
    EXPECT_EQ(script.Commands().size(), 4u);
    EXPECT_EQ(script.ErrorCount(), 2);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "unknown key \"tab\""));
    m_Input.SetSource(std::make_unique<ScriptedInputSource>(script));
    std::vector<bool> escapeDown, escapeHeld, pHeld;
    // P is held for six frames in 0.1 s, which puts a default Step at about 1/60 s. Thirty frames
    // thus run to about 0.5 s, past the focus loss at 0.4 s.
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        escapeDown.push_back(Keyboard::GetKeyDown(Key::Escape));
        escapeHeld.push_back(Keyboard::GetKey(Key::Escape));
        pHeld.push_back(Keyboard::GetKey(Key::P));
    }
    EXPECT_EQ(std::count(escapeDown.begin(), escapeDown.end(), true), 1);
    EXPECT_EQ(std::count(escapeHeld.begin(), escapeHeld.end(), true), 1) << "\"key\" lets go the next frame";
    EXPECT_EQ(std::count(pHeld.begin(), pHeld.end(), true), 6) << "held from 0.2 s to 0.3 s";
    EXPECT_FALSE(WindowFocus::HasFocus());
}

// An expanding canvas keeps its whole reference rectangle on screen: a portrait layout in a wide
// window scales by the height, in a tall one by the width.
TEST_F(KeysAndFocusTest, AnExpandingCanvasAlwaysHoldsItsReferenceRectangle) {
    GameObject* go = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetReferenceResolution({1080, 1920});
    canvas->SetExpand(true);
    struct Case {
        int w, h;
        float scale;
    } cases[] = {
        {720, 1280, 720.0f / 1080}, {1920, 1080, 1080.0f / 1920}, {1080, 2340, 1.0f}, {540, 960, 0.5f}};
    // The scale is the smaller of w/1080 and h/1920. At 1920x1080 these are 1.78 and 0.5625, so
    // 0.5625 wins and the layout is 607.5 wide by 1080 high. At 1080x2340 they are 1 and 1.22, so
    // the width decides.
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        // One side fits the screen exactly, so the margin of 0.01 absorbs float rounding.
        EXPECT_LE(1080.0f * canvas->ScaleFactor(), c.w + 0.01f);
        EXPECT_LE(1920.0f * canvas->ScaleFactor(), c.h + 0.01f);
    }
    // The screen size is static and would carry over into later tests.
    Screen::SetSize(720, 1280);
}
