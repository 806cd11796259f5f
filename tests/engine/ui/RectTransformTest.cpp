/*
 * Checks how anchors, pivot, size and anchored position become a rectangle on screen, and how that
 * result follows later changes. The first tests work out single placements and the canvas scale;
 * the later ones resize the screen, move transforms or rearrange the tree and read again. A size
 * is the span between the anchors plus the size delta, and the anchored position is the offset of
 * the pivot from its anchor point. Cases that change the screen size have to let the layout pick
 * it up, through UpdateLayout or a rectangle read, before sizes are compared.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/engine/ui/UIFixture.h"

using namespace pz;

namespace {

class RectTransformTest : public test::UIFixture {};

// Allows 0.001 px of error, since fractions such as 0.1 have no exact float value. Failures are
// reported at these lines, so callers in a loop add a SCOPED_TRACE to name the case.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Size here is the size delta, which is added to the anchor span. In the stretched row -20 and -40
// turn 720x1280 into 700x1240, and centring leaves x = 360 - 350 = 10 and y = 640 - 620 = 20. In
// the top-right row the pivot lands at (710, 1260), and taking off 100x50 gives (610, 1210).
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected; // screen pixels on a 720x1280 screen
};

} // namespace

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    const PlacementCase cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {310, 615, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {610, 1210, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 700, 1240}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100}, {0, 1180, 720, 100}},
        {"pivot on the left edge", {.5f, .5f}, {.5f, .5f}, {0, .5f}, {0, 0}, {100, 50}, {360, 615, 100, 50}},
        {"safe-area style fractions",
         {.1f, .25f},
         {.9f, .75f},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {72, 320, 576, 640}},
    };
    GameObject* canvas = MakeCanvas("Canvas");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The elements of earlier rows stay on the canvas; siblings do not affect each other's
        // placement, so one canvas serves the whole table.
        GameObject* go = GameObject::CreateWith<RectTransform>(c.name, &canvas->GetTransform());
        RectTransform& rt = RectOf(go);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.size);
        rt.SetAnchoredPosition(c.position);
        ExpectRect(rt.GetScreenRect(), c.expected);
        // Compared exactly: reading the position back must give what was set, not a value
        // recomputed from the rectangle with rounding.
        EXPECT_EQ(rt.AnchoredPosition(), c.position);
    }
}

TEST_F(RectTransformTest, FreshChildSitsOnItsAnchorsInsideAnOffCentreParent) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = GameObject::CreateWith<RectTransform>("Panel", &canvas->GetTransform());
    RectOf(panel).SetAnchors({0, 0}, {0, 0});
    // A corner pivot puts the panel's local origin at its lower left, so a child placed relative
    // to the origin instead of its anchors would end up in the wrong spot.
    RectOf(panel).SetPivot({0, 0});
    RectOf(panel).SetSizeDelta({200, 200});
    RectOf(panel).SetAnchoredPosition({100, 100});
    GameObject* child = GameObject::CreateWith<RectTransform>("Child", &panel->GetTransform());
    RectOf(child).SetSizeDelta({20, 20});

    // The panel covers 100 to 300 on both axes. The child's default anchors are at its centre,
    // 200, and half of 20 px less gives 190.
    ExpectRect(RectOf(child).GetScreenRect(), {190, 190, 20, 20});
    EXPECT_EQ(RectOf(child).AnchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTest, ScaleFactorFollowsTheReferenceResolution) {
    struct Case {
        Vector2 reference;
        // 0 scales by width, 1 by height, and values between blend the two ratios geometrically.
        // For 720x720 the ratios are 1 and 1280/720, and at 0.5 the result is the square root of
        // their product, 4/3; a plain average would be about 1.39.
        float match;
        float expected;
    } cases[] = {
        {{360, 640}, 0, 2},           {{720, 720}, 0, 1}, {{720, 720}, 1, 1280.f / 720.f},
        {{720, 720}, .5f, 4.f / 3.f}, {{0, 0}, 0, 1}, // no reference: the fixed factor
    };
    GameObject* go = MakeCanvas("Canvas");
    Canvas* canvas = go->GetComponent<Canvas>();
    // One canvas goes through all rows, so both settings are written each time. The last row
    // leaves the match at 0, which the second half of the test relies on.
    for (const auto& c : cases) {
        canvas->SetReferenceResolution(c.reference);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f) << c.reference.x << "x" << c.reference.y;
    }

    // At scale 2 canvas units become two pixels each.
    canvas->SetReferenceResolution({360, 640});
    GameObject* child = GameObject::CreateWith<RectTransform>("Child", &go->GetTransform());
    RectOf(child).SetAnchors({0, 0}, {0, 0});
    RectOf(child).SetPivot({0, 0});
    RectOf(child).SetSizeDelta({50, 50});
    RectOf(child).SetAnchoredPosition({10, 10});
    ExpectRect(RectOf(child).GetScreenRect(), {20, 20, 100, 100});
    // The canvas measures itself in its own units: 720x1280 px divided by the scale of 2.
    EXPECT_EQ(RectOf(go).Size(), Vector2(360, 640));
}

TEST_F(RectTransformTest, ScreenResizeKeepsAnchoredPositions) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* corner = MakeElement("Corner", canvas, {0, 0}, {100, 100});
    RectOf(corner).SetAnchoredPosition({-60, -60});
    // The pivot is now 60 px in from the top-right corner, at (660, 1220), and half the size less
    // gives (610, 1170).
    RectOf(corner).SetAnchors({1, 1}, {1, 1}); // anchors change after placing: anchored position kept
    GameObject* fill = MakeElement("Fill", canvas, {0, 0}, {0, 0});
    // With stretched anchors a size delta of zero means exactly the parent's size, so Fill tracks
    // the screen.
    RectOf(fill).SetAnchors({0, 0}, {1, 1});
    ExpectRect(RectOf(corner).GetScreenRect(), {610, 1170, 100, 100});

    Screen::SetSize(1080, 1920);
    UI::UpdateLayout();
    // The same 60 px are now measured from (1080, 1920): 1080 - 60 - 50 = 970 and 1920 - 60 - 50 =
    // 1810.
    ExpectRect(RectOf(corner).GetScreenRect(), {970, 1810, 100, 100});
    ExpectRect(RectOf(fill).GetScreenRect(), {0, 0, 1080, 1920});
    EXPECT_EQ(RectOf(corner).AnchoredPosition(), Vector2(-60, -60));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeElement("Flyer", canvas);
    // With both anchors at the lower-left corner the anchor point is (0, 0), so world position and
    // anchored position have the same numbers. That corner also stays put when the screen grows,
    // which is why the position is expected unchanged below.
    RectOf(go).SetAnchors({0, 0}, {0, 0});
    RectOf(go).SetPosition({100, 200, 0}); // world units are pixels on a screen canvas
    EXPECT_EQ(RectOf(go).AnchoredPosition(), Vector2(100, 200));

    // The moved position survives a relayout, and follows its anchor when the screen changes.
    Screen::SetSize(1080, 1920);
    UI::UpdateLayout();
    EXPECT_EQ(RectOf(go).Position(), Vector3(100, 200, 0));
    // Asks for a resulting size, not a delta. The current anchors coincide, so here the two are
    // equal.
    RectOf(go).SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(RectOf(go).Size().x, 300);
}

// Sizes and the canvas of an element are remembered between reads; every change they depend on,
// made anywhere above the element, shows in the next read of its rectangle (no layout pass).
TEST_F(RectTransformTest, RememberedSizesAndCanvasesFollowEveryChangeAbove) {
    struct Tree {
        Canvas* canvas;    // screen canvas, 720x1280
        GameObject* loose; // a rectangle outside any canvas, 200x100
        GameObject* panel; // under the canvas: stretched with 20 px margins
        GameObject* child; // the lower-left quarter of the panel
    };
    struct Case {
        const char* name;
        std::function<Canvas*(Tree&)> change; // returns the canvas the child then belongs to
        Vector2 size;                         // the child's size afterwards
    };
    const Case cases[] = {
        {"nothing", [](Tree& t) { return t.canvas; }, {350, 630}},
        {"panel size",
         [](Tree& t) {
             // 720 - 120 = 600 and 1280 - 260 = 1020 for the panel; the child takes half of each.
             RectOf(t.panel).SetSizeDelta({-120, -260});
             return t.canvas;
         },
         {300, 510}},
        {"panel anchors",
         [](Tree& t) {
             // Half the screen width less 20 is 340 for the panel, so 170 for the child; the
             // height is unaffected.
             RectOf(t.panel).SetAnchors({0, 0}, {0.5f, 1});
             return t.canvas;
         },
         {170, 630}},
        {"screen size",
         [](Tree& t) {
             Screen::SetSize(1080, 1920);
             return t.canvas;
         },
         {530, 950}},
        {"panel moved out of the canvas",
         [](Tree& t) {
             // The parent is now 200x100, which makes the panel 180x80 and the child 90x40.
             RectOf(t.panel).SetParent(&t.loose->GetTransform());
             return static_cast<Canvas*>(nullptr);
         },
         {90, 40}},
        {"a canvas added above, after the panel moved",
         [](Tree& t) {
             RectOf(t.panel).SetParent(&t.loose->GetTransform());
             // This read makes the child remember that it has no canvas. Adding one afterwards
             // must undo that memory too, not just a remembered canvas.
             EXPECT_EQ(RectOf(t.child).GetCanvas(), nullptr);
             Canvas* other = t.loose->AddComponent<Canvas>();
             // A world-space canvas keeps its own 200x100 size; a screen canvas would take the
             // size of the screen.
             other->SetRenderMode(Canvas::RenderMode::WorldSpace);
             return other;
         },
         {90, 40}},
        {"canvas destroyed (still there until the frame ends)",
         [](Tree& t) {
             // Destroys the component and not its object, so the rectangles above the child remain
             // and its size stays the same. The canvas must stop counting at once, before its
             // memory is released.
             Destroy(t.canvas);
             return static_cast<Canvas*>(nullptr);
         },
         {350, 630}},
        {"canvas freed",
         [this](Tree& t) {
             Destroy(t.canvas);
             Step();
             return static_cast<Canvas*>(nullptr);
         },
         {350, 630}},
        {"a nested canvas does not count",
         [](Tree& t) {
             // The child keeps reporting the outermost canvas, although the new one is nearer.
             t.panel->AddComponent<Canvas>();
             return t.canvas;
         },
         {350, 630}},
        {"a plain transform between the panel and the canvas",
         [](Tree& t) {
             // The canvas search has to pass through an object without a rectangle. The panel has
             // no parent rectangle to stretch over, so its size is the delta alone, 100x60, and
             // the child gets half.
             GameObject* plain = GameObject::Create("Plain", &t.canvas->GetTransform());
             RectOf(t.panel).SetParent(&plain->GetTransform());
             RectOf(t.panel).SetSizeDelta({100, 60}); // a rectangle without a rectangle parent
             return t.canvas;
         },
         {50, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the row that enlarges the screen, as the starting sizes below assume 720x1280.
        Screen::SetSize(720, 1280);
        Tree t;
        // Held apart from the Canvas pointer, because some rows destroy that component and it can
        // no longer lead to its object at clean-up.
        const Ref<GameObject> canvasObject = MakeCanvas("Canvas");
        t.canvas = canvasObject->GetComponent<Canvas>();
        t.loose = GameObject::CreateWith<RectTransform>("Loose");
        RectOf(t.loose).SetSizeDelta({200, 100});
        // The delta of -20 is the total taken off each axis: the panel is 700x1260, and the
        // child's anchors give it half, 350x630.
        t.panel = MakeElement("Panel", &t.canvas->GetGameObject(), {0, 0}, {-20, -20});
        RectOf(t.panel).SetAnchors({0, 0}, {1, 1});
        t.child = MakeElement("Child", t.panel, {0, 0}, {0, 0});
        RectOf(t.child).SetAnchors({0, 0}, {0.5f, 0.5f});
        // Besides checking the start, these reads fill the remembered values. Without them the
        // reads after the change would compute everything for the first time and could not show a
        // stale result.
        ASSERT_EQ(RectOf(t.child).Size(), Vector2(350, 630));
        ASSERT_EQ(RectOf(t.child).GetCanvas(), t.canvas);

        Canvas* expected = c.change(t);
        RectOf(t.child).GetWorldRect(); // applies the screen, as drawing and raycasts do
        EXPECT_EQ(RectOf(t.child).Size(), c.size);
        EXPECT_EQ(RectOf(t.child).GetCanvas(), expected);
        // A graphic looks up its canvas as well, and one added after the change has to agree with
        // its rectangle.
        EXPECT_EQ(t.child->AddComponent<Image>()->GetCanvas(), expected);
        Destroy(t.loose); // the panel is under one of the two
        Destroy(canvasObject);
        // Finishes the destruction, so the next row starts without this tree.
        Step();
    }
}
