#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

using namespace pz;

namespace {
class DrawListTest : public test::UIFixture {
protected:
    // Starts from an empty list on each call, so commands from an earlier build cannot mix with
    // the new ones.
    UIDrawList Build() {
        UIDrawList list;
        UI::BuildDrawList(list);
        return list;
    }
};
} // namespace

TEST_F(DrawListTest, CommandsRunBackToFrontAcrossCanvasesAndTree) {
    // The canvas with the higher sort order is created first, so creation order alone would give
    // the wrong result and the sort has to do the work.
    GameObject* top = MakeCanvas("Top", 2);
    MakeImage("TopImage", top)->SetSprite("star");
    GameObject* bottom = MakeCanvas("Bottom", 1);
    Image* parent = MakeImage("Parent", bottom);
    MakeImage("Child", &parent->GetGameObject(), {0, 0}, {10, 10});
    MakeImage("Sibling", bottom);
    GameObject* world = MakeCanvas("World", 50);
    world->GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    MakeElement("Label", world)->AddComponent<Text>()->SetText("hi");

    const UIDrawList list = Build();
    ASSERT_EQ(list.commands.size(), 5u);
    // World-space canvases go under the screen ones whatever their sort order.
    EXPECT_EQ(list.commands[0].kind, UIDrawCommand::Kind::Text);
    EXPECT_TRUE(list.commands[0].worldSpace);
    // Inside a canvas a parent comes before its child and the child's subtree before the next
    // sibling: Parent, Child, Sibling. The rectangles identify the first two: 360 - 50 = 310 for
    // the 100 px parent, 360 - 5 = 355 for the 10 px child.
    EXPECT_EQ(list.commands[1].rect, (Rect{310, 590, 100, 100}));
    EXPECT_EQ(list.commands[2].rect, (Rect{355, 635, 10, 10}));
    EXPECT_EQ(list.commands[3].sortOrder, 1);
    EXPECT_EQ(list.commands[4].sprite, "star");
    EXPECT_EQ(list.commands[4].sortOrder, 2);
}

TEST_F(DrawListTest, GroupAlphaMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* outer = MakeElement("Outer", canvas);
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* a = MakeImage("A", outer);
    // Colour alpha and group alpha multiply: 0.8 x 0.5 = 0.4 for A. The red channel has to come
    // through unchanged, which is checked separately below.
    a->SetColor({1, 0, 0, 0.8f});
    GameObject* inner = MakeElement("Inner", outer);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    // B lies under both groups, so it gets 0.5 x 0.5 = 0.25. Once the inner group ignores its
    // parents, just its own 0.5 is left.
    MakeImage("B", inner);
    GameObject* hidden = MakeElement("Hidden", canvas);
    hidden->AddComponent<CanvasGroup>()->SetAlpha(0);
    MakeImage("C", hidden);

    UIDrawList list = Build();
    ASSERT_EQ(list.commands.size(), 2u); // nothing drawn at alpha 0
    EXPECT_FLOAT_EQ(list.commands[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(list.commands[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(list.commands[1].color.a, 0.25f);

    innerGroup->SetIgnoreParentGroups(true);
    list = Build();
    EXPECT_FLOAT_EQ(list.commands[1].color.a, 0.5f);
}

TEST_F(DrawListTest, FillAmountsAndMethodsReachTheRenderer) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* bar = MakeImage("Bar", canvas);
    bar->SetFillAmount(0.25f);
    Image* dial = MakeImage("Dial", canvas);
    dial->SetFillMethod(Image::FillMethod::Radial360);
    dial->SetFillAmount(2.0f); // clamped
    dial->SetCornerRadius(8);
    // Set after the images were placed, so the build has to apply the scale itself: a corner
    // radius of 8 becomes 16 px.
    canvas->GetComponent<Canvas>()->SetScaleFactor(2);

    const UIDrawList list = Build();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_FLOAT_EQ(list.commands[0].fillAmount, 0.25f);
    EXPECT_FALSE(list.commands[0].radialFill);
    EXPECT_FLOAT_EQ(list.commands[1].fillAmount, 1.0f);
    EXPECT_TRUE(list.commands[1].radialFill);
    EXPECT_FLOAT_EQ(list.commands[1].cornerRadius, 16.0f); // canvas units to pixels
    // 100 units at scale 2 are 200 px, still centred: 360 - 100 = 260 and 640 - 100 = 540.
    EXPECT_EQ(list.commands[1].rect, (Rect{260, 540, 200, 200}));
}

TEST_F(DrawListTest, TextCarriesItsStyleInPixelsAndWorldTextItsProjection) {
    GameObject* canvas = MakeCanvas("Canvas");
    canvas->GetComponent<Canvas>()->SetReferenceResolution({360, 640}); // scale 2
    auto* label = MakeElement("Label", canvas, {0, 0}, {200, 40})->AddComponent<Text>();
    label->SetText("LEFT: 4");
    label->SetFontSize(20);
    label->SetAlignment(Text::Alignment::Left);
    label->SetColor({0, 1, 0, 1});
    MakeElement("Empty", canvas)->AddComponent<Text>(); // empty text draws nothing

    GameObject* world = MakeCanvas("World");
    world->GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    RectOf(world).SetSizeDelta({4, 2});
    RectOf(world).SetLocalScale({0.5f, 0.5f, 0.5f});
    // The 4x2 canvas at scale 0.5 covers 2x1 world units around (1, 2), so x runs from 0 to 2 and
    // y from 1.5 to 2.5. The projected rectangle at the end of the test follows from these
    // numbers.
    RectOf(world).SetPosition({1, 2, 3});
    auto* caption = MakeElement("Caption", world, {0, 0}, {4, 2})->AddComponent<Text>();
    caption->SetText("3");
    caption->SetFontSize(1);

    UIDrawList list = Build();
    ASSERT_EQ(list.commands.size(), 2u);
    // The world text comes first although its canvas was created second.
    const UIDrawCommand& world3 = list.commands[0];
    EXPECT_TRUE(world3.worldSpace);
    EXPECT_EQ(world3.worldPosition, Vector3(1, 2, 3));
    const UIDrawCommand& screen = list.commands[1];
    EXPECT_EQ(screen.text, "LEFT: 4");
    EXPECT_FLOAT_EQ(screen.fontSize, 40.0f);
    EXPECT_EQ(screen.align, UIDrawCommand::Align::Left);
    // 200x40 units at scale 2 are 400x80 px around (360, 640), and the font size of 20 becomes 40
    // by the same factor.
    EXPECT_EQ(screen.rect, (Rect{160, 600, 400, 80}));
    EXPECT_FALSE(screen.worldSpace);

    // With a projection, world text gets a screen rectangle and a pixel size.
    UI::SetWorldToScreen([](const Vector3& w, Vector2& s) {
        // 100 px per world unit takes the corner (0, 1.5) to (0, 150) and the size 2x1 to 200x100.
        // The returned flag is true for points with a positive z, and the caption at z = 3 meets
        // that.
        s = Vector2(w.x * 100, w.y * 100);
        return w.z > 0;
    });
    list = Build();
    EXPECT_FLOAT_EQ(list.commands[0].fontSize, 50.0f); // 1 unit x 0.5 scale x 100 px per unit
    EXPECT_EQ(list.commands[0].rect, (Rect{0, 150, 200, 100}));
}

TEST_F(DrawListTest, SystemRefreshesTheListEveryFrameAfterDestruction) {
    UISystem ui;
    // The engine is handed the address of a local, so the system has to be removed before the test
    // returns. The checks in between use EXPECT rather than ASSERT, because a failed ASSERT would
    // leave the test before the removal.
    m_Engine->AddSystem(&ui, UISystem::Order);
    GameObject* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage("Image", canvas);
    Step();
    EXPECT_EQ(ui.DrawList().commands.size(), 1u);
    Destroy(&image->GetGameObject());
    // Destroyed objects go away when a frame ends, so the step is needed before the list can be
    // expected to be empty.
    Step();
    EXPECT_TRUE(ui.DrawList().commands.empty());
    m_Engine->RemoveSystem(&ui);
}

// Headless nothing asks for the list, so nothing builds it; the projection of world-space canvases
// is only used to build it, so counting its calls counts the builds.
TEST_F(DrawListTest, SystemBuildsTheListOnlyForAFrameThatIsDrawn) {
    UISystem ui;
    m_Engine->AddSystem(&ui, UISystem::Order);
    int projections = 0;
    UI::SetWorldToScreen([&](const Vector3& world, Vector2& screen) {
        ++projections;
        screen = Vector2(world.x, world.y);
        return true;
    });
    GameObject* world = MakeCanvas("World");
    world->GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    Image* image = MakeImage("Image", world);
    Step(10);
    EXPECT_EQ(projections, 0);

    EXPECT_EQ(ui.DrawList().commands.size(), 1u);
    // The number of projections in one build is measured, not assumed, so the test survives a
    // change in how many points are projected. It must be above zero, or the comparisons that
    // follow would hold even if nothing were built.
    const int perBuild = projections;
    EXPECT_GT(perBuild, 0);
    ui.DrawList(); // the same frame: the list is kept
    EXPECT_EQ(projections, perBuild);

    // The next request after a frame ends sees what that frame changed.
    image->SetColor({1, 0, 0, 1});
    Step();
    EXPECT_EQ(ui.DrawList().commands.at(0).color, (Color{1, 0, 0, 1}));
    // A colour change does not alter how many points are projected, so two builds cost exactly
    // twice the first one.
    EXPECT_EQ(projections, 2 * perBuild);
    m_Engine->RemoveSystem(&ui);
}

TEST_F(DrawListTest, TextMeasureDefaultsToFixedAdvanceAndCanBeReplaced) {
    // The default advance is 0.55 of the font size per character: 4 x 5.5 = 22 wide, and one line
    // is as high as the font size.
    EXPECT_EQ(UI::MeasureText("abcd", 10), Vector2(22, 10));
    // The accented letters take two bytes each in UTF-8, so the first line has 5 bytes but 3 code
    // points: 3 x 5.5 = 16.5. That is wider than the 11 of the second line, and two lines give a
    // height of 20. A hex digit placed directly after an escape would be read as part of it.
    EXPECT_EQ(UI::MeasureText("\xC3\xA9t\xC3\xA9\nab", 10), Vector2(16.5f, 20)); // code points, lines
    // The replacement counts bytes and returns the size as the height, so "abc" at size 7 gives
    // (3, 7), which the default measure would not.
    UI::SetTextMeasure([](const std::string& s, float size) { return Vector2(float(s.size()), size); });
    Text* t = MakeElement("T", MakeCanvas("C"))->AddComponent<Text>();
    t->SetText("abc");
    t->SetFontSize(7);
    EXPECT_EQ(t->PreferredSize(), Vector2(3, 7));
}

// Only an opaque plain rect that reaches every pixel hides what is drawn before it; anything that
// lets one pixel through (a translucent colour, a sprite's transparent parts, a partial fill, a
// rounded corner on the screen, a gap at an edge) does not.
TEST(DrawListCoverTest, OnlyAnOpaquePlainRectOverTheWholeScreenCovers) {
    const auto backdrop = [] {
        UIDrawCommand c;
        c.rect = {0, 0, 720, 1280};
        c.color = {0.2f, 0.1f, 0.1f, 1};
        return c;
    };
    struct Case {
        const char* what;
        void (*change)(UIDrawCommand&);
        bool covers;
    };
    const Case cases[] = {
        {"exactly the screen", [](UIDrawCommand&) {}, true},
        {"past every edge",
         [](UIDrawCommand& c) {
             c.rect = {-10, -10, 740, 1300};
         },
         true},
        {"rounded corners off the screen",
         [](UIDrawCommand& c) {
             c.rect = {-20, -20, 760, 1320};
             c.cornerRadius = 20;
         },
         true},
        {"rounded corners on the screen", [](UIDrawCommand& c) { c.cornerRadius = 4; }, false},
        {"translucent", [](UIDrawCommand& c) { c.color.a = 0.99f; }, false},
        {"a sprite", [](UIDrawCommand& c) { c.sprite = "circle"; }, false},
        {"partly filled", [](UIDrawCommand& c) { c.fillAmount = 0.999f; }, false},
        {"filled radially", [](UIDrawCommand& c) { c.radialFill = true; }, false},
        {"a pixel short at the top", [](UIDrawCommand& c) { c.rect.height = 1279; }, false},
        {"a pixel in from the left",
         [](UIDrawCommand& c) {
             c.rect = {1, 0, 720, 1280};
         },
         false},
        {"text",
         [](UIDrawCommand& c) {
             c.kind = UIDrawCommand::Kind::Text;
             c.text = "PAUSED";
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        UIDrawList list;
        UIDrawCommand below;
        below.rect = {10, 10, 50, 50};
        list.commands.push_back(below);
        UIDrawCommand cover = backdrop();
        k.change(cover);
        list.commands.push_back(cover);
        list.commands.push_back(below); // drawn over the backdrop: never a cover itself
        EXPECT_EQ(list.LastCover(720, 1280), k.covers ? 1u : UIDrawList::kNoCover);
    }

    // Of two covers the later one counts: nothing before it shows.
    UIDrawList two;
    two.commands = {backdrop(), UIDrawCommand{}, backdrop()};
    EXPECT_EQ(two.LastCover(720, 1280), 2u);
    EXPECT_EQ(UIDrawList{}.LastCover(720, 1280), UIDrawList::kNoCover);
}

// A label is drawn at its own size while it fits its frame and smaller when it does not, across
// or down: a line too wide or lines too many for the frame's height.
TEST_F(DrawListTest, TextShrinksToFitItsFrameAcrossAndDown) {
    // Half the size a character across, 1.2 times it a line down.
    UI::SetTextMeasure([](const std::string& s, float size) {
        size_t lines = 1, longest = 0, current = 0;
        for (char c : s) {
            current = c == '\n' ? 0 : current + 1;
            lines += c == '\n' ? 1 : 0;
            longest = std::max(longest, current);
        }
        return Vector2(0.5f * size * float(longest), 1.2f * size * float(lines));
    });
    struct Case {
        const char* text;
        float expected;
    };
    // The frame is 100 wide and 60 high; the font size 40.
    for (const Case& c : {Case{"abcd", 40.0f},                  // 80 x 48: fits
                          Case{"abcdefghij", 20.0f},            // 200 wide
                          Case{"ab\ncd", 25.0f},                // 96 high
                          Case{"abcdefghij\nab", 20.0f},        // too wide and too high: the tighter
                          Case{"abcdefgh\nabcdefgh", 25.0f}}) { // too high; at 25 just as wide

        Text* t = MakeElement("T", MakeCanvas("C"), {0, 0}, {100, 60})->AddComponent<Text>();
        t->SetText(c.text);
        t->SetFontSize(40);
        EXPECT_NEAR(t->FittedFontSize(), c.expected, 0.01f) << c.text;
        const Vector2 drawn = UI::MeasureText(c.text, t->FittedFontSize());
        EXPECT_LE(drawn.x, 100.01f) << c.text;
        EXPECT_LE(drawn.y, 60.01f) << c.text;
    }
    UI::SetTextMeasure(nullptr);
}
