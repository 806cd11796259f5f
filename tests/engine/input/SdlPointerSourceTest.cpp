/*
 * Feeds hand-made SDL events to an SdlPointerSource and compares the PointerEvents that come out
 * of a poll. Send passes an event in, where it is translated and queued, and Poll drains the
 * queue. Mouse and touch share a single primary pointer, and the source remembers which device or
 * finger holds it, so the order of the Send calls matters. Positions come out in pixels with y
 * counted from the bottom, so the expected values depend on the 720x1280 screen set by the
 * fixture.
 */
#include <SDL2/SDL.h>

#include <utility>

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/SdlPointerSource.h"

namespace pz {
namespace {

using Type = PointerEvent::Type;

// SDL_Event is a union, so only the member that belongs to the type is filled in; a motion ignores
// the button. Passing SDL_TOUCH_MOUSEID as which marks the event as SDL's mouse copy of a touch.
SDL_Event Mouse(Uint32 type, Sint32 x, Sint32 y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// x and y are fractions of the window from 0 to 1, with y pointing down as SDL has it. Passing
// SDL_MOUSE_TOUCHID as touch marks the event as made from a mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlPointerSourceTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(720, 1280); }
    void TearDown() override { Screen::SetSize(720, 1280); }

    void Send(const SDL_Event& e) { m_Source.HandleSdlEvent(&e); }
    std::vector<PointerEvent> Poll() {
        std::vector<PointerEvent> out;
        m_Source.Poll(0, out);
        return out;
    }

    SdlPointerSource m_Source;
};

// Compares types and positions but not keys. The ASSERT leaves this helper when the sizes differ,
// so the loop cannot read past the shorter list.
void ExpectEvents(const std::vector<PointerEvent>& got, const std::vector<PointerEvent>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type, expected[i].type);
        EXPECT_NEAR(got[i].position.x, expected[i].position.x, 1e-3);
        EXPECT_NEAR(got[i].position.y, expected[i].position.y, 1e-3);
    }
}

TEST_F(SdlPointerSourceTest, LeftMouseButtonIsThePointerWithYFlipped) {
    Send(Mouse(SDL_MOUSEMOTION, 5, 0));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
    Send(Mouse(SDL_MOUSEMOTION, 30, 1279));
    Send(Mouse(SDL_MOUSEBUTTONUP, 30, 1279, SDL_BUTTON_RIGHT));
    Send(Mouse(SDL_MOUSEBUTTONUP, 31, 1270));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 30, 1279, SDL_BUTTON_MIDDLE));
    // y is flipped about the last pixel row: 1279 - 20 gives 1259, and row 1279 gives 0. The right
    // button has its own event types and may go down while the left is held; the middle button
    // gives nothing.
    ExpectEvents(Poll(), {{Type::Move, {5, 1279}},
                          {Type::Press, {10, 1259}},
                          {Type::SecondaryPress, {10, 1259}},
                          {Type::Move, {30, 0}},
                          {Type::SecondaryRelease, {30, 0}},
                          {Type::Release, {31, 9}}});
    EXPECT_TRUE(Poll().empty()) << "a poll drains the queue";
}

TEST_F(SdlPointerSourceTest, ReportedKeysGoDownOncePerPressAndUpAndOtherKeysNot) {
    auto key = [](SDL_Keycode sym, Uint8 repeat = 0, Uint32 type = SDL_KEYDOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    };
    Send(key(SDLK_F1));
    Send(key(SDLK_F1, 1)); // held: the system repeats it
    Send(key(SDLK_F1, 0, SDL_KEYUP));
    Send(key(SDLK_a));
    Send(key(SDLK_F12));
    Send(key(SDLK_ESCAPE));
    Send(key(SDLK_ESCAPE, 1));
    const std::vector<PointerEvent> got = Poll();
    // Seven events go in and four come out: both repeats are dropped, and so is the letter key,
    // which is not among the reported ones.
    const std::vector<std::pair<Type, Key>> expected{{Type::KeyDown, Key::F1},
                                                     {Type::KeyUp, Key::F1},
                                                     {Type::KeyDown, Key::F12},
                                                     {Type::KeyDown, Key::Escape}};
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].type, expected[i].first) << i;
        EXPECT_EQ(got[i].key, expected[i].second) << i;
    }
}

TEST_F(SdlPointerSourceTest, FirstFingerIsThePointerAndLaterFingersAreIgnored) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    Send(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    Send(Finger(SDL_FINGERMOTION, 7, 1.0f, 0.0f));
    Send(Finger(SDL_FINGERMOTION, 7, 0.1f, 0.1f, 2)); // same finger id on another touch device
    // Lifting finger 7 frees the pointer, but finger 8, still down, does not inherit it. The next
    // finger to come down, 9, does.
    Send(Finger(SDL_FINGERUP, 7, 0.0f, 1.0f));
    Send(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    Send(Finger(SDL_FINGERDOWN, 9, 0.0f, 0.0f));
    // Fractions scale to the last pixel, not to the size: 0.5 * 719 is 359.5, and y 0.25 becomes
    // 0.75 * 1279, which is 959.25. A fraction of 1 thus lands on pixel 719, still on the screen.
    ExpectEvents(Poll(), {{Type::Press, {359.5f, 959.25f}},
                          {Type::Move, {719, 1279}},
                          {Type::Release, {0, 0}},
                          {Type::Press, {0, 1279}}});
}

TEST_F(SdlPointerSourceTest, EventsSdlSynthesisesFromTheOtherDeviceAreDropped) {
    // SDL sends a touch's mouse copy (the touch mouse id) just before the touch, and may send a
    // click's touch copy (the mouse touch id); either copy would press twice or take over.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Send(Mouse(SDL_MOUSEMOTION, 100, 100, 0, SDL_TOUCH_MOUSEID));
    Send(Mouse(SDL_MOUSEMOTION, 100, 100));     // the real mouse moving while a finger holds
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100)); // and clicking
    Send(Mouse(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    // With the finger gone the pointer is free again, so the real mouse can take it below.
    Send(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    // Were this copy let through, it would hold the pointer and shut out the real mouse press that
    // follows.
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 20, 30));
    Send(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f)); // a real finger while the mouse holds
    Send(Mouse(SDL_MOUSEBUTTONUP, 20, 30));
    // Of eleven events four remain: one press and release from the finger, then one pair from the
    // mouse.
    ExpectEvents(Poll(), {{Type::Press, {359.5f, 639.5f}},
                          {Type::Release, {359.5f, 639.5f}},
                          {Type::Press, {20, 1249}},
                          {Type::Release, {20, 1249}}});
}

} // namespace
} // namespace pz
