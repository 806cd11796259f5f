/*
 * Checks which UI element lies under a screen point, and which control a tap there would operate.
 * The two answers are asked for separately, since an element can block a point and still refuse
 * the tap. A table of cases changes one scene of two overlapping canvases, which is built and
 * destroyed again for every row. Further tests cover the order within a canvas, rotated elements
 * and world-space canvases, which need a projection before they can be hit.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UIFixture.h"

using namespace pz;

namespace {

class RaycastTest : public test::UIFixture {
public: // the case table's set-ups reach into the scene
    // A back canvas with a large button, and a front canvas whose group holds a smaller button
    // over the same screen point.
    void Build() {
        // Overwrites the pointers of the previous scene, so that scene has to be destroyed by the
        // caller first.
        m_BackCanvas = MakeCanvas("BackCanvas", 0);
        // At 300x300 around the centre this button also lies under the tested point, so it becomes
        // the answer whenever the front one lets the ray through.
        m_BackButton =
            MakeImage("BackButton", m_BackCanvas, {0, 0}, {300, 300})->GetGameObject().AddComponent<Button>();
        m_FrontCanvas = MakeCanvas("FrontCanvas", 1);
        GameObject* groupObject = MakeElement("Group", m_FrontCanvas, {0, 0}, {400, 400});
        m_Group = groupObject->AddComponent<CanvasGroup>();
        // The second group sits between the outer group and the button, which lets the cases set a
        // child group against its parent.
        GameObject* inner = MakeElement("Inner", groupObject, {0, 0}, {400, 400});
        m_InnerGroup = inner->AddComponent<CanvasGroup>();
        m_FrontImage = MakeImage("FrontButton", inner, {0, 0}, {100, 100});
        m_FrontButton = m_FrontImage->GetGameObject().AddComponent<Button>();
    }

    static std::string NameOf(const Object* o) { return o ? o->Name() : "none"; }
    // The topmost graphic counts whether or not it can be operated. The point is queried twice,
    // once for the null check and once for the name, and nothing changes the scene in between.
    std::string TopName() {
        return NameOf(UI::Raycast(Centre()) ? &UI::Raycast(Centre())->GetGameObject() : nullptr);
    }
    // Gives "none" when the topmost element blocks the point but is not interactable; the tap does
    // not fall through to the back button.
    std::string TapName() {
        Selectable* s = UI::FindInteractableAt(Centre());
        return s ? s->GetGameObject().Name() : "none";
    }

    GameObject* m_BackCanvas = nullptr;
    GameObject* m_FrontCanvas = nullptr;
    Button* m_BackButton = nullptr;
    CanvasGroup* m_Group = nullptr;
    CanvasGroup* m_InnerGroup = nullptr;
    Image* m_FrontImage = nullptr;
    Button* m_FrontButton = nullptr;
};

} // namespace

TEST_F(RaycastTest, CanvasGroupsActiveFlagsAndTargetsDecideTheTopmostElement) {
    struct Case {
        const char* name;
        std::function<void(RaycastTest&)> setup;
        const char* hit; // topmost graphic
        const char* tap; // the control a tap would operate
    } cases[] = {
        {"plain", [](RaycastTest&) {}, "FrontButton", "FrontButton"},
        {"alpha 0 still blocks", [](RaycastTest& t) { t.m_Group->SetAlpha(0); }, "FrontButton",
         "FrontButton"},
        {"non-interactable group blocks without tapping",
         [](RaycastTest& t) { t.m_Group->SetInteractable(false); }, "FrontButton", "none"},
        {"non-interactable button blocks without tapping",
         [](RaycastTest& t) { t.m_FrontButton->SetInteractable(false); }, "FrontButton", "none"},
        {"child group cannot re-enable interaction",
         [](RaycastTest& t) {
             // The outer false wins over the inner true: interaction needs the agreement of the
             // groups above as well.
             t.m_Group->SetInteractable(false);
             t.m_InnerGroup->SetInteractable(true);
         },
         "FrontButton", "none"},
        {"group letting rays through", [](RaycastTest& t) { t.m_Group->SetBlocksRaycasts(false); },
         "BackButton", "BackButton"},
        {"child group ignoring its parents blocks again",
         [](RaycastTest& t) {
             // The inner group still blocks by its own setting, and ignoring its parents cuts it
             // off from the outer group that lets rays through.
             t.m_Group->SetBlocksRaycasts(false);
             t.m_InnerGroup->SetIgnoreParentGroups(true);
         },
         "FrontButton", "FrontButton"},
        {"disabled group has no effect",
         [](RaycastTest& t) {
             // The first call alone would send the ray to the back button, as an earlier row
             // shows. Disabling the component takes that setting out of play.
             t.m_Group->SetBlocksRaycasts(false);
             t.m_Group->SetEnabled(false);
         },
         "FrontButton", "FrontButton"},
        {"inactive object", [](RaycastTest& t) { t.m_FrontImage->GetGameObject().SetActive(false); },
         "BackButton", "BackButton"},
        {"inactive parent", [](RaycastTest& t) { t.m_Group->GetGameObject().SetActive(false); }, "BackButton",
         "BackButton"},
        {"disabled graphic", [](RaycastTest& t) { t.m_FrontImage->SetEnabled(false); }, "BackButton",
         "BackButton"},
        {"not a raycast target", [](RaycastTest& t) { t.m_FrontImage->SetRaycastTarget(false); },
         "BackButton", "BackButton"},
        {"disabled canvas",
         [](RaycastTest& t) { t.m_FrontCanvas->GetComponent<Canvas>()->SetEnabled(false); }, "BackButton",
         "BackButton"},
        {"lower sort order",
         [](RaycastTest& t) { t.m_FrontCanvas->GetComponent<Canvas>()->SetSortOrder(-1); }, "BackButton",
         "BackButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a new scene, because the set-ups change it for good.
        Build();
        c.setup(*this);
        EXPECT_EQ(TopName(), c.hit);
        EXPECT_EQ(TapName(), c.tap);
        // Destroying the canvases takes their children along, and the step completes it. Without
        // this the old buttons would still lie under the centre during the next row.
        Destroy(m_BackCanvas);
        Destroy(m_FrontCanvas);
        Step();
    }
}

TEST_F(RaycastTest, TreeOrderPutsLaterSiblingsAndChildrenOnTop) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* first = MakeImage("First", canvas);
    Image* second = MakeImage("Second", canvas);
    Image* child = MakeImage("Child", &first->GetGameObject(), {0, 0}, {50, 50});

    // Hits are listed from front to back, the reverse of drawing order: Second is drawn last, and
    // Child is drawn after its parent First but before Second.
    auto hits = UI::RaycastAll(Centre());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].graphic, second);
    EXPECT_EQ(hits[1].graphic, child);
    EXPECT_EQ(hits[2].graphic, first);

    // Moves First together with its child past Second, so both now lie above it.
    first->GetTransform().SetAsLastSibling();
    EXPECT_EQ(UI::Raycast(Centre()), child);
    // An offset of 40 is beyond the child's half size of 25 but within the 50 of both siblings, so
    // First has to win over Second here.
    EXPECT_EQ(UI::Raycast(Centre() + Vector2(40, 40)), first); // outside the child, inside its parent
    EXPECT_EQ(UI::Raycast(Centre() + Vector2(60, 0)), nullptr);
}

TEST_F(RaycastTest, RotatedAndWorldSpaceElementsAreHitWhereTheyAppear) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* diamond = MakeImage("Diamond", canvas, {0, 0}, {100, 100});
    diamond->GetTransform().SetLocalEulerAngles({0, 0, 45});
    // Half the diagonal of a 100 px square is about 70.7, so a point 65 above the centre is inside
    // once it is turned by 45 degrees, though outside the unrotated square.
    EXPECT_EQ(UI::Raycast(Centre() + Vector2(0, 65)), diamond);  // a tip of the diamond
    // This point is about 63.6 from the centre along the turned square's own axis, beyond its half
    // size of 50. A test against the unrotated rectangle would wrongly hit.
    EXPECT_EQ(UI::Raycast(Centre() + Vector2(45, 45)), nullptr); // the square's corner, cut off

    GameObject* world = MakeCanvas("WorldCanvas", 100);
    world->GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    RectOf(world).SetSizeDelta({2, 2});
    RectOf(world).SetPosition({10, 0, 0});
    Image* panel = MakeImage("Panel", world, {0, 0}, {2, 2});
    // Without a camera projection world canvases are out of reach; screen canvases win anyway.
    EXPECT_EQ(UI::Raycast({10 * 100, 100}), nullptr);
    UI::SetWorldToScreen([](const Vector3& w, Vector2& s) {
        // Takes the panel's centre (10, 0) to (1000, 100). At 100 px per unit the 2x2 panel spans
        // 900 to 1100 across and 0 to 200 up, clear of the diamond.
        s = Vector2(w.x * 100, w.y * 100 + 100);
        return true;
    });
    EXPECT_EQ(UI::Raycast({1000, 100}), panel);
    EXPECT_EQ(UI::Raycast(Centre()), diamond);
}
