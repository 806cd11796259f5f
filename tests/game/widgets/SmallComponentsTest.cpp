/*
 * Exercises five small widget helpers: toggle groups, page notches, animation callbacks, a panel
 * scaler and 2D/3D geometry functions. The component tests build bare objects in code, set their
 * public fields, then press, advance or refresh them and read the result back. Frames pass only
 * where a test calls Step, which makes the order of presses and steps part of what is tested. The
 * animation test advances its animator by hand instead, and the geometry test runs without the
 * engine fixture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/widgets/AnimationCallback.h"
#include "game/widgets/PageIndicator.h"
#include "game/widgets/ToggleGroup.h"
#include "game/widgets/Utils.h"
#include "game/widgets/WorldCanvasScaler.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// Members are created unlinked: build them with Member, pass the whole list to Group once, and
// only then call Step, so that a default member starts with its siblings already known.
class SmallComponentsTest : public test::EngineFixture {
protected:
    // A member whose selected look is a child named after it.
    ToggleGroup* Member(const std::string& name, bool isDefault = false) {
        GameObject* go = GameObject::Create(name);
        GameObject* look = GameObject::Create(name + "Look", &go->GetTransform());
        // Hidden from the start, so a look that shows later was switched on by the toggle.
        look->SetActive(false);
        auto* member = go->AddComponent<ToggleGroup>();
        member->ActiveState = look;
        member->Default = isDefault;
        return member;
    }
    // Links each member to all the others but not to itself, so three members get two entries
    // each. Entries are appended, so a second call on the same list would duplicate them.
    static void Group(const std::vector<ToggleGroup*>& members) {
        for (ToggleGroup* m : members)
            for (ToggleGroup* other : members)
                if (other != m)
                    m->OtherToggles.emplace_back(other);
    }
    // Adds the Selected flags as 0 or 1. A result of 1 covers both faults at once: two members
    // selected together, and none selected.
    static int SelectedCount(const std::vector<ToggleGroup*>& members) {
        int n = 0;
        for (const ToggleGroup* m : members)
            n += m->Selected();
        return n;
    }
};

} // namespace

// One member shows at a time; a default deselected before it started stays hidden.
TEST_F(SmallComponentsTest, AToggleGroupHasOneSelectedMember) {
    std::vector<ToggleGroup*> members = {Member("A", true), Member("B"), Member("C")};
    Group(members);
    Step();
    EXPECT_TRUE(members[0]->Selected());
    EXPECT_EQ(SelectedCount(members), 1);
    members[2]->OnPress();
    EXPECT_TRUE(members[2]->Selected());
    EXPECT_EQ(SelectedCount(members), 1);
    members[2]->OnPress();
    EXPECT_EQ(SelectedCount(members), 1) << "pressing the selected member keeps it";

    // A new pair is needed here because the first group has already had its first frame.
    std::vector<ToggleGroup*> late = {Member("D", true), Member("E")};
    Group(late);
    late[1]->OnPress(); // before the default member's first frame
    Step();
    EXPECT_FALSE(late[0]->Selected());
    EXPECT_TRUE(late[1]->Selected());
}

// Notches per page count; a single page shows one only when asked; an index past the last
// notch changes nothing; clearing removes them.
TEST_F(SmallComponentsTest, PageNotchesFollowThePageCount) {
    // Each notch is a toggle whose look is its own child, the shape SetValue needs to show one
    // page as selected.
    Resources::RegisterTemplate("Test/Notch", [](GameObject& root) {
        GameObject* look = GameObject::Create("Look", &root.GetTransform());
        root.AddComponent<ToggleGroup>()->ActiveState = look;
    });
    GameObject* go = GameObject::Create("Pages");
    auto* pages = go->AddComponent<PageIndicator>();
    pages->NotchTemplate = Resources::FindTemplate("Test/Notch");
    // The cases run in order on one indicator, so InitDisplay must replace the earlier notches:
    // going from 1 page to 4 has to give 4, not 5. The four-page case stays last because the
    // checks below use its notches.
    struct Case {
        int count;
        bool single;
        size_t notches;
    } cases[] = {{0, true, 0}, {-2, true, 0}, {1, false, 0}, {1, true, 1}, {4, false, 4}};
    for (const Case& c : cases) {
        pages->m_DisplaySinglePageNotch = c.single;
        pages->InitDisplay(c.count);
        EXPECT_EQ(pages->Notches().size(), c.notches) << c.count << (c.single ? " single shown" : "");
    }
    Step();
    ASSERT_EQ(pages->Notches().size(), 4u);
    EXPECT_EQ(pages->Notches()[2]->GetGameObject().Name(), "PageIndicator_2");
    pages->SetValue(2);
    // With four notches the last index is 3, so 7 is out of range and the selection must stay on
    // notch 2.
    pages->SetValue(7);
    std::vector<ToggleGroup*> notches;
    for (const auto& n : pages->Notches())
        notches.push_back(n.Get());
    EXPECT_TRUE(notches[2]->Selected());
    EXPECT_EQ(SelectedCount(notches), 1);
    pages->ClearNotches();
    // The child count is read a frame after the clear, since it covers the notch objects
    // themselves and not just the indicator's list.
    Step();
    EXPECT_TRUE(pages->Notches().empty());
    EXPECT_EQ(go->GetTransform().ChildCount(), 0u);
}

// A threshold of 0.5 fires once per pass through the state; with triggerOnExit it also fires
// when the state is left before it was reached.
TEST_F(SmallComponentsTest, AnimationCallbacksFireOncePerPassAndOnAnEarlyExit) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("Leave");
    AnimatorController::State& state = controller->AddState("Show", 1.0f, true);
    // Both callbacks share the 0.5 threshold and differ only in the last flag, triggerOnExit, so a
    // difference in what they report comes from that flag.
    AnimationCallback::Attach(state, {{"Half", 0.5f, false}, {"Exit", 0.5f, true}});
    controller->AddState("Idle", 1.0f, true);
    // One trigger drives both directions, so each SetTrigger followed by an Advance switches state
    // once.
    controller->AddTransition("Show", "Idle", {{"Leave", AnimatorController::ConditionMode::If, 0.0f}});
    controller->AddTransition("Idle", "Show", {{"Leave", AnimatorController::ConditionMode::If, 0.0f}});
    auto* animator = GameObject::Create("Banner")->AddComponent<Animator>();
    animator->SetController(controller);
    std::vector<std::string> keys;
    // The handler writes to keys by reference, so the subscription is declared after keys and is
    // destroyed before it.
    Subscription s = AnimationCallback::OnTrigger.Subscribe([&](const std::string& k) { keys.push_back(k); });

    // The first advance goes from 0 to 0.6 and crosses 0.5, firing both in the order attached; the
    // second, to 0.9, adds nothing.
    animator->Advance(0.6f);
    animator->Advance(0.3f);
    EXPECT_EQ(keys, (std::vector<std::string>{"Half", "Exit"}));
    animator->Advance(0.2f); // into a second loop: not again in the same visit
    EXPECT_EQ(keys.size(), 2u);

    keys.clear();
    animator->SetTrigger("Leave");
    animator->Advance(0.01f); // leaves Show
    animator->SetTrigger("Leave");
    animator->Advance(0.01f); // back to Show, a new visit
    animator->Advance(0.29f); // at 0.3
    animator->SetTrigger("Leave");
    animator->Advance(0.01f); // left early
    // The first exit adds nothing, because Exit had already fired in that visit. The second comes
    // at about 0.3, short of 0.5, so Exit fires on leaving and Half is skipped.
    EXPECT_EQ(keys, (std::vector<std::string>{"Exit"}));
}

// A 16:9 panel on a 19.5:9 screen widens by 19.5/16 and keeps its height.
TEST_F(SmallComponentsTest, AWorldCanvasPanelWidensWithTheScreen) {
    // The panel gets its 1600 x 900 size while the screen has the same 16:9 shape, which makes
    // that the starting point for the widening: 1600 x 19.5 / 16 = 1950.
    Screen::SetSize(1600, 900);
    GameObject* go = GameObject::CreateWith<RectTransform>("Panel");
    RectTransform::Of(&go->GetTransform())->SetSizeDelta({1600.0f, 900.0f});
    auto* scaler = go->AddComponent<WorldCanvasScaler>();
    Screen::SetSize(1950, 900);
    scaler->Refresh();
    EXPECT_NEAR(scaler->Panel()->SizeDelta().x, 1600.0f * 19.5f / 16.0f, 0.5f);
    EXPECT_EQ(scaler->Panel()->SizeDelta().y, 900.0f);
    // The screen size is static and belongs to no object of this test, so the wide size is
    // replaced before the test ends.
    Screen::SetSize(720, 1280);
}

// In 2D an angle of 0 points along +y and grows towards -x; in 3D it points along +z and grows
// towards +x. AngleDelta is the signed short way from the first angle to the second, so 350 to 10
// is +20 across the wrap.
TEST(UtilsTest, AnglesAndSegments) {
    EXPECT_FLOAT_EQ(Utils::AngleDelta(350, 10), 20);
    EXPECT_FLOAT_EQ(Utils::AngleDelta(10, 350), -20);
    EXPECT_NEAR(Utils::GetAngleToPosition(Vector2(0, 0), Vector2(0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(Utils::GetAngleToPosition(Vector2(0, 0), Vector2(-5, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(Utils::GetAngleToPosition(Vector3(0), Vector3(0, 0, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(Utils::GetAngleToPosition(Vector3(0), Vector3(3, 0, 0)), 90.0f, 1e-4f);
    // Converts a heading to a vector and back. The results are compared through AngleDelta because
    // -120 and 240 are the same direction but not the same number.
    for (const float heading : {0.0f, 37.0f, 90.0f, -120.0f}) {
        const Vector3 v = Utils::GetNormalizedVectorFromAngle(heading);
        EXPECT_NEAR(Utils::AngleDelta(Utils::GetAngleToPosition(Vector3(0), v), heading), 0.0f, 1e-3f)
            << heading;
    }

    Vector2 closest;
    EXPECT_FLOAT_EQ(Utils::FindDistanceToSegment({5, 3}, {0, 0}, {10, 0}, closest), 3.0f);
    EXPECT_EQ(closest, Vector2(5, 0));
    // The point projects to x = -4, before the segment begins, so the distance is to the end (0,
    // 0): a 3-4-5 triangle gives 5.
    EXPECT_FLOAT_EQ(Utils::FindDistanceToSegment({-4, 3}, {0, 0}, {10, 0}, closest), 5.0f);
    EXPECT_EQ(closest, Vector2(0, 0)) << "clamped to the segment's end";
    // A segment of zero length has no direction to project on; the distance to its single point is
    // expected instead.
    EXPECT_FLOAT_EQ(Utils::FindDistanceToSegment({3, 4}, {0, 0}, {0, 0}, closest), 5.0f);

    Vector2 hit;
    EXPECT_TRUE(Utils::LineSegmentIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, hit));
    EXPECT_EQ(hit, Vector2(1, 1));
    EXPECT_FALSE(Utils::LineSegmentIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}, hit)) << "parallel";
    // The previous call left (1, 1) in hit, so this shows that a miss resets the output to zero.
    EXPECT_EQ(hit, Vector2(0, 0));
    // The first ray runs along +x and meets the line through (3, -1) along +y after 3 units:
    // within a maximum of 5, but beyond the 2 of the next call.
    EXPECT_TRUE(Utils::RayIntersection({0, 0}, {1, 0}, {3, -1}, {0, 1}, 5, hit));
    EXPECT_EQ(hit, Vector2(3, 0));
    EXPECT_FALSE(Utils::RayIntersection({0, 0}, {1, 0}, {3, -1}, {0, 1}, 2, hit)) << "beyond maxLength";
    EXPECT_FALSE(Utils::RayIntersection({0, 0}, {1, 0}, {-3, -1}, {0, 1}, 5, hit)) << "behind the start";
    EXPECT_FALSE(Utils::RayIntersection({0, 0}, {1, 0}, {0, 1}, {1, 0}, 5, hit)) << "parallel";
}
