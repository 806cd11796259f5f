/*
 * Drives buttons, toggles, sliders and dropdowns, both with fed pointer states and by name through
 * UI::Click, and checks what their listeners hear. The fixture adds a UISystem to the engine and
 * makes one canvas, "GameUI", for the controls. Pointer states wait until Step() runs a frame,
 * whereas Click acts at once. Step() also carries out pending Destroy calls, so the tests of
 * destroyed listeners look at the time before it as well as after.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

using namespace pz;

namespace {

class ControlsTest : public test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        m_Engine->AddSystem(&m_System, UISystem::Order);
        m_Canvas = MakeCanvas("GameUI");
    }
    // The engine holds a plain pointer to a member of this fixture, so the system is taken out
    // before the engine is torn down and the member goes away.
    void TearDown() override {
        m_Engine->RemoveSystem(&m_System);
        UIFixture::TearDown();
    }

    // The counter is kept by pointer and must live as long as the button can be clicked. The null
    // owner ties the listener to no object.
    Button* MakeButton(const std::string& name, Vector2 position, int* clicks) {
        Image* image = MakeImage(name, m_Canvas, position, {100, 100});
        auto* button = image->GetGameObject().AddComponent<Button>();
        button->OnClick.Bind(nullptr, [clicks] { ++*clicks; });
        return button;
    }

    // Only feeds a state; controls react at the next Step(). Several states fed before one step
    // are handled in order, so a press (true, true, false) followed by a release (false, false,
    // true) makes a full tap.
    void Pointer(bool pressed, bool held, bool released, Vector2 at) {
        UIInput::SetPointer(PointerState{pressed, held, released, at});
    }

    UISystem m_System;
    GameObject* m_Canvas = nullptr;
};

} // namespace

TEST_F(ControlsTest, PointerTapsAButtonOnlyWhenPressAndReleaseMeetOnIt) {
    int a = 0, b = 0;
    Button* buttonA = MakeButton("A", {0, 0}, &a);
    MakeButton("B", {0, 200}, &b);
    // The buttons are 100 units wide and their centres 200 apart, so each point hits one button at
    // most, and (5, 5) near the corner hits neither.
    const Vector2 overA = Centre(), overB = Centre() + Vector2(0, 200), nowhere = {5, 5};

    Pointer(true, true, false, overA);
    Step();
    EXPECT_EQ(UIInput::PressedTarget(), buttonA);
    EXPECT_EQ(a, 0); // nothing until release
    Pointer(false, false, true, overA);
    Step();
    EXPECT_EQ(a, 1);

    // Dragging off before release taps nothing; pressing on empty space captures nothing.
    Pointer(true, true, false, overA);
    Pointer(false, false, true, overB);
    Pointer(true, true, false, nowhere);
    Pointer(false, false, true, overB);
    Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // Press and release fed within one frame still tap.
    Pointer(true, true, false, overB);
    Pointer(false, false, true, overB);
    Step();
    EXPECT_EQ(b, 1);

    // A button made inert between press and release does not fire.
    Pointer(true, true, false, overA);
    Step();
    // The step above let the press capture the button while it was still interactable, so the
    // release has to check again.
    buttonA->SetInteractable(false);
    Pointer(false, false, true, overA);
    Step();
    EXPECT_EQ(a, 1);
}

TEST_F(ControlsTest, ClickByNameAndPathRespectsReachability) {
    int clicks = 0;
    GameObject* menu = MakeElement("Menu", m_Canvas, {0, 0}, {720, 1280});
    auto* group = menu->AddComponent<CanvasGroup>();
    Image* image = MakeImage("Play", menu);
    auto* play = image->GetGameObject().AddComponent<Button>();
    play->OnClick.Bind(nullptr, [&] { ++clicks; });
    MakeElement("Label", &image->GetGameObject())->AddComponent<Text>()->SetText("PLAY");

    EXPECT_TRUE(UI::Click("Play"));
    EXPECT_TRUE(UI::Click("GameUI/Menu/Play"));
    EXPECT_TRUE(UI::Click("Play/Label")); // a label taps the control above it
    EXPECT_EQ(clicks, 3);

    // Each setup breaks one condition for a click and its undo restores it, so every case starts
    // from a menu in which "Play" works.
    struct Case {
        const char* name;
        std::function<void()> setup, undo;
        const char* element;
        const char* logged;
    } cases[] = {
        {"unknown name", [] {}, [] {}, "Missing", "no active element named 'Missing'"},
        {"wrong path", [] {}, [] {}, "Other/Play", "no active element"},
        {"not a control", [] {}, [] {}, "Menu", "is not a control"},
        {"inactive", [&] { menu->SetActive(false); }, [&] { menu->SetActive(true); }, "Play",
         "no active element"},
        {"group not interactable", [&] { group->SetInteractable(false); },
         [&] { group->SetInteractable(true); }, "Play", "is not interactable"},
        {"group not blocking rays", [&] { group->SetBlocksRaycasts(false); },
         [&] { group->SetBlocksRaycasts(true); }, "Play", "does not receive pointer rays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that the expected warning can only come from this case.
        m_Log->Clear();
        c.setup();
        EXPECT_FALSE(UI::Click(c.element));
        EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, c.logged));
        c.undo();
    }
    // Still the three clicks from above: no refused one reached the listener.
    EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, BoundListenersEndWithTheirTargetAndSubscriptionsWithTheirHandle) {
    int bound = 0, subscribed = 0;
    auto* button = MakeImage("B", m_Canvas)->GetGameObject().AddComponent<Button>();
    GameObject* owner = GameObject::Create("Owner");
    button->OnClick.Bind(owner, [&] { ++bound; });
    {
        // The handle goes out of scope at the end of this block, after one click, and the listener
        // ends with it.
        Subscription s = button->OnClick.Subscribe([&] { ++subscribed; });
        button->Click();
    }
    Destroy(owner);
    // Runs the frame in which the owner is really removed; the click after it must reach neither
    // listener.
    Step();
    button->Click();
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(subscribed, 1);
}

// Destroy takes effect at the end of the frame, but a destroyed listener owner hears nothing from
// the moment it is destroyed: whether the component, its object or an object above it went.
TEST_F(ControlsTest, DestroyedOwnersHearNoEventFromThatFrameOn) {
    struct Owner final : Component {};
    struct Case {
        const char* name;
        bool subscribed; // Subscribe(owner, ...) rather than Bind(owner, ...)
        std::function<void(Owner&)> destroy;
    };
    // Covers three levels of destruction, each with both ways of listening. The parent used in the
    // last two cases is the "Holder" object made in the loop.
    const Case cases[] = {
        {"component, bound", false, [](Owner& o) { Destroy(&o); }},
        {"component, subscribed", true, [](Owner& o) { Destroy(&o); }},
        {"its object, bound", false, [](Owner& o) { Destroy(&o.GetGameObject()); }},
        {"its object, subscribed", true, [](Owner& o) { Destroy(&o.GetGameObject()); }},
        {"an object above, bound", false,
         [](Owner& o) { Destroy(&o.GetTransform().Parent()->GetGameObject()); }},
        {"an object above, subscribed", true,
         [](Owner& o) { Destroy(&o.GetTransform().Parent()->GetGameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int heard = 0, others = 0;
        auto* button = MakeImage("Button", m_Canvas)->GetGameObject().AddComponent<Button>();
        // The last two cases destroy this object before the clean-up at the end of the loop names
        // it again, where a raw pointer could dangle.
        const Ref<GameObject> holder = GameObject::Create("Holder");
        auto* owner = GameObject::Create("Owner", &holder->GetTransform())->AddComponent<Owner>();
        // Declared outside the branch so that the handle lasts through all three clicks. Otherwise
        // the listener could fall silent because of its handle and not because of its owner.
        Subscription subscription;
        if (c.subscribed)
            subscription = button->OnClick.Subscribe(owner, [&] { ++heard; });
        else
            button->OnClick.Bind(owner, [&] { ++heard; });
        // This listener has no owner and counts every click. Its total of 3 shows that the event
        // did fire each time, so a count of 1 for the other is due to the destroyed owner.
        button->OnClick.Bind(nullptr, [&] { ++others; });
        EXPECT_TRUE(button->Click());
        EXPECT_EQ(heard, 1);

        c.destroy(*owner);
        EXPECT_TRUE(button->Click()); // the same frame: the owner still exists
        EXPECT_EQ(heard, 1);
        Step();
        EXPECT_TRUE(button->Click());
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(others, 3);
        // Clears away this case's objects, and the step completes that before the next case makes
        // its own.
        Destroy(holder);
        Destroy(&button->GetGameObject());
        Step();
    }
}

// One tap, two listeners: the first destroys the second's owner, which then is not called; and a
// control under an object being destroyed takes no tap at all.
TEST_F(ControlsTest, ATapReachesNoListenerOrControlDestroyedEarlierInTheFrame) {
    auto* toggle = MakeImage("Sound", m_Canvas)->GetGameObject().AddComponent<Toggle>();
    GameObject* owner = GameObject::Create("Menu");
    std::vector<std::string> calls;
    // Bound first and therefore called first, so it destroys the owner of the second listener
    // while the same event is still being delivered.
    toggle->OnValueChanged.Bind(nullptr, [&](bool) {
        calls.push_back("closer");
        Destroy(owner);
    });
    toggle->OnValueChanged.Bind(owner, [&](bool) { calls.push_back("menu"); });
    Pointer(true, true, false, Centre());
    Pointer(false, false, true, Centre());
    Step();
    EXPECT_EQ(calls, std::vector<std::string>{"closer"});
    // The toggle starts on, so this shows that the tap took effect even though one listener was
    // skipped.
    EXPECT_FALSE(toggle->IsOn());

    GameObject* panel = MakeElement("Panel", m_Canvas);
    auto* button = MakeImage("Inner", panel)->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->OnClick.Bind(nullptr, [&] { ++clicks; });
    Destroy(panel);
    // No step has run, so the button still exists; the pending destruction of its panel is enough
    // to make it refuse clicks.
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, SliderClampsNotifiesAndLaysOutItsFill) {
    GameObject* bar = MakeElement("Bar", m_Canvas, {0, 0}, {200, 20});
    auto* slider = bar->AddComponent<Slider>();
    GameObject* fill = MakeElement("Fill", bar, {0, 0}, {0, 0});
    fill->AddComponent<Image>();
    RectOf(fill).SetAnchors({0, 0}, {1, 1});
    // The slider shows its value by moving the anchors of this rectangle, so half the range puts
    // the right anchor at 0.5.
    slider->SetFillRect(&RectOf(fill));
    std::vector<float> seen;
    Subscription s = slider->OnValueChanged.Subscribe([&](float v) { seen.push_back(v); });

    slider->SetValue(0.25f);
    slider->SetValue(0.25f); // unchanged: no event
    slider->SetValue(3.0f);  // clamped to the maximum
    slider->SetValueWithoutNotify(0.5f);
    // Four calls give two events: the repeated value and the silent one add none, though the
    // silent one still moves the fill.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_EQ(RectOf(fill).AnchorMax(), Vector2(0.5f, 1));

    UIDrawList list;
    UI::BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    // The bar is 200 by 20 around the screen centre (360, 640), so it starts at x 260, y 630, and
    // half of it is 100 wide. The bar has no image of its own, which leaves the fill as the only
    // command.
    EXPECT_EQ(list.commands[0].rect, (Rect{260, 630, 100, 20}));

    // A range change re-clamps (and notifies); a reversed slider fills from the right.
    slider->SetMaxValue(10);
    slider->SetMinValue(2);
    // The value was 0.5, below the new minimum, and is raised to 2.
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    slider->SetValue(7);
    slider->SetDirection(Slider::Direction::RightToLeft);
    // The value 7 lies (7 - 2) / (10 - 2) = 0.625 along the range, so the reversed fill runs from
    // 0.375 to 1.
    EXPECT_EQ(RectOf(fill).AnchorMin(), Vector2(1 - 0.625f, 0));
    EXPECT_EQ(RectOf(fill).AnchorMax(), Vector2(1, 1));
    slider->SetWholeNumbers(true);
    slider->SetValue(4.4f);
    // Whole numbers round 4.4 to 4, and listeners receive the rounded value.
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
    EXPECT_EQ(seen.back(), 4.0f);
    EXPECT_FALSE(slider->Click()); // sliders do not react to taps
}

TEST_F(ControlsTest, ToggleFlipsOnTapAndShowsItsGraphicWhileOn) {
    auto* toggle = MakeImage("Music", m_Canvas)->GetGameObject().AddComponent<Toggle>();
    Image* check = MakeImage("Check", &toggle->GetGameObject(), {0, 0}, {50, 50});
    toggle->SetGraphic(check);
    std::vector<bool> seen;
    Subscription s = toggle->OnValueChanged.Subscribe([&](bool v) { seen.push_back(v); });

    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(UI::Click("Music"));
    EXPECT_FALSE(toggle->IsOn());
    // The toggle switches the image component off and leaves its object alone.
    EXPECT_FALSE(check->Enabled());
    toggle->SetIsOn(false); // unchanged: no event
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->Enabled());
    EXPECT_TRUE(UI::Click("Check")); // the check mark is part of the toggle
    // Both events come from taps, and both turn the toggle off because the silent call between
    // them had turned it on again.
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST_F(ControlsTest, DropdownOpensAListWhoseItemsSetTheValue) {
    // Centred 300 px above the screen centre: the control spans y 910..970.
    GameObject* go = &MakeImage("LevelSelect", m_Canvas, {0, 300}, {300, 60})->GetGameObject();
    auto* dropdown = go->AddComponent<Dropdown>();
    auto* caption = MakeElement("Caption", go)->AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions({"0001", "0002", "0003"});
    std::vector<int> seen;
    Subscription s = dropdown->OnValueChanged.Subscribe([&](int v) { seen.push_back(v); });
    // Adding options to an empty dropdown shows the first one at once. This raises no event, as
    // the list of seen values below confirms.
    EXPECT_EQ(caption->GetText(), "0001");

    EXPECT_TRUE(UI::Click("LevelSelect"));
    EXPECT_TRUE(dropdown->IsExpanded());
    // The list hangs below the control and sits on top of everything in the canvas.
    const Rect itemRect = RectOf(UI::Find("Dropdown List/Item 2: 0003")).GetScreenRect();
    // Items count from zero and y grows upwards. Item 0 has its top edge at 910, the bottom of the
    // control, so the top of item 2 is two item heights lower.
    EXPECT_FLOAT_EQ(itemRect.y + itemRect.height, 910 - 2 * dropdown->ItemHeight());
    EXPECT_TRUE(UI::Click("Dropdown List/Item 2: 0003"));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->GetText(), "0003");
    EXPECT_EQ(seen, (std::vector<int>{2}));

    // Tapping outside the list closes it without a change; a real pointer reaches the items.
    dropdown->Show();
    // This point lies outside both the control, which spans x 210 to 510, and the list below it.
    Pointer(true, true, false, {10, 10});
    Pointer(false, false, true, {10, 10});
    Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->Show();
    // The middle of item 0: the control's centre in x, and half an item height below its bottom
    // edge.
    const Vector2 firstItem(360, 910 - dropdown->ItemHeight() * 0.5f);
    Pointer(true, true, false, firstItem);
    Pointer(false, false, true, firstItem);
    Step();
    EXPECT_EQ(dropdown->Value(), 0);
    // The tap outside the list added nothing between the two choices.
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));

    dropdown->SetValue(9); // clamped to the last option
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->ClearOptions();
    // With no options left the value falls back to 0 and the caption is emptied.
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
}
