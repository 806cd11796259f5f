/*
 * Drives the debug tools through simulated frames and pointer input: the cheat panel's visibility,
 * the right-click button presser, the closed state of the tools and the ring of frame times. The
 * fixture adds its own input system to the engine and offers a canvas for test buttons. Pointer
 * events are queued with Push and take effect at the next Step, so a test steps after a push
 * before it checks the result. Components also get a Step after they are added, before their
 * behaviour is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/debug/CheatMenuEnabler.h"
#include "game/debug/DebugTools.h"
#include "game/debug/FrameTimeChart.h"
#include "game/debug/VPNButtonClicker.h"
#include "tests/engine/ui/UIFixture.h"

namespace pz {
namespace {

class DebugPanelsTest : public test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The engine gets a pointer to a member of this fixture, so TearDown has to remove it
        // before the engine and the fixture go away.
        m_Engine->AddSystem(&m_Input, InputSystem::kOrder);
        m_Canvas = MakeCanvas("GameUI");
    }
    void TearDown() override {
        m_Engine->RemoveSystem(&m_Input);
        UIFixture::TearDown();
    }

    // The button keeps the address of the counter, so the counter must outlive any click; the
    // tests use locals that last to their end.
    Button* MakeButton(const char* name, Vector2 position, int* clicks) {
        auto* button =
            MakeImage(name, m_Canvas, position, {100, 100})->GetGameObject().AddComponent<Button>();
        button->OnClick.Bind(nullptr, [clicks] { ++*clicks; });
        return button;
    }
    // Press and release get a frame each, so a click counted twice, once per edge, would show in
    // the counters.
    void RightClick(Vector2 at) {
        m_Input.Push({PointerEvent::Type::SecondaryPress, at});
        Step();
        m_Input.Push({PointerEvent::Type::SecondaryRelease, at});
        Step();
    }

    InputSystem m_Input;
    GameObject* m_Canvas = nullptr;
};

TEST_F(DebugPanelsTest, TheCheatPanelIsHiddenAtStartAndShownOnlyWhenEnabled) {
    GameObject* panel = MakeElement("CheatPanel", m_Canvas);
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* enabler = panel->AddComponent<CheatMenuEnabler>();
    Step();
    EXPECT_FALSE(enabler->IsEnabled());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->Interactable());

    // No Step follows the switch: the group has to change within the call itself.
    enabler->SetEnabled(true);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->Interactable());
    enabler->SetEnabled(false);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->Interactable());

    // Without a canvas group there is nothing to show, and nothing breaks.
    auto* bare = GameObject::Create("Bare")->AddComponent<CheatMenuEnabler>();
    Step();
    bare->SetEnabled(true);
    EXPECT_TRUE(bare->IsEnabled());
}

TEST_F(DebugPanelsTest, ARightClickPressesTheButtonUnderThePointerOnce) {
    int a = 0, b = 0, inert = 0;
    // The buttons are 100 units wide and high and 300 apart, so they don't overlap and a click at
    // one centre can hit only that one.
    MakeButton("A", {0, 0}, &a);
    MakeButton("B", {0, 300}, &b);
    MakeButton("Inert", {0, -300}, &inert)->SetInteractable(false);
    GameObject::Create("Clicker")->AddComponent<VPNButtonClicker>();
    Step();

    RightClick(Centre());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    RightClick(Centre() + Vector2(0, 300));
    EXPECT_EQ(b, 1);
    RightClick(Centre() + Vector2(0, -300));
    EXPECT_EQ(inert, 0) << "a button that is not interactable is not pressed";
    // Near the corner of the screen, outside all three buttons.
    RightClick({5, 5});
    EXPECT_EQ(a + b, 2) << "nothing under the pointer: nothing pressed";

    // The left button stays the game's: it moves the pointer but presses nothing here.
    m_Input.Push({PointerEvent::Type::Press, Centre()});
    Step();
    m_Input.Push({PointerEvent::Type::Release, Centre()});
    Step();
    EXPECT_EQ(a, 1);
}

TEST_F(DebugPanelsTest, OnlyTheClickerInTheTopmostSceneActs) {
    int clicks = 0;
    MakeButton("A", {0, 0}, &clicks);
    GameObject::Create("Clicker")->AddComponent<VPNButtonClicker>();
    // The builder is registered only when absent, because another test in the same process may
    // have registered the name already.
    if (!SceneManager::HasBuilder("Screen"))
        SceneManager::RegisterBuilder("Screen", [](Scene) {});
    // Additive loading keeps the scene with the button and the clicker underneath, so the count is
    // 2 and the clicker is no longer in the top one.
    SceneManager::LoadScene("Screen", LoadSceneMode::Additive);
    Step();
    ASSERT_EQ(SceneManager::SceneCount(), 2);
    RightClick(Centre());
    EXPECT_EQ(clicks, 0) << "a screen above its scene holds the pointer";
}

TEST_F(DebugPanelsTest, WithoutAnOverlayTheToolsStayClosed) {
    GameObject* root = GameObject::Create("DebugConsole");
    auto* chart = root->AddComponent<FrameTimeChart>();
    GameObject* panel = GameObject::Create("CheatPanel", &root->GetTransform());
    panel->AddComponent<CanvasGroup>();
    auto* cheats = panel->AddComponent<CheatMenuEnabler>();
    auto* tools = root->AddComponent<DebugTools>();
    Step(3);
    EXPECT_FALSE(tools->IsOpen());
    EXPECT_FALSE(cheats->IsEnabled());
    EXPECT_FALSE(chart->Enabled()) << "no frame times are recorded while closed";
    EXPECT_TRUE(chart->Values().empty());
    EXPECT_EQ(tools->Clicker(), nullptr);
}

TEST_F(DebugPanelsTest, FrameTimesFillARingWhoseOldestIsReported) {
    FrameTimeChart* chart = GameObject::Create("Chart")->AddComponent<FrameTimeChart>();
    // Fills the ring so that slot i holds the value i. The next two records then overwrite slots 0
    // and 1 with 500 and 501, which leaves slot 2, still holding 2, as the oldest while the size
    // stays at kFrames.
    for (int i = 0; i < FrameTimeChart::kFrames; ++i)
        chart->Record(static_cast<float>(i));
    EXPECT_EQ(chart->OldestIndex(), 0);
    chart->Record(500);
    chart->Record(501);
    EXPECT_EQ(chart->Values().size(), static_cast<size_t>(FrameTimeChart::kFrames));
    EXPECT_EQ(chart->OldestIndex(), 2);
    EXPECT_FLOAT_EQ(chart->Values()[2], 2.0f);
    EXPECT_FLOAT_EQ(chart->Values()[1], 501.0f);
}

} // namespace
} // namespace pz
