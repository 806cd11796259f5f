/*
 * Checks the key panel by its icons and its alpha: how many keys it lights, which slot it offers
 * to an arriving key, and when it fades in and out. Tests set the player's key count, call the
 * panel's static functions or raise Gameflow events, then let simulated time pass before reading
 * the alpha. The count and the visibility are separate matters, so icons can be right on a panel
 * that is fully transparent. Two tests end with no panel at all, and the teardown has to cope with
 * that.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/pickups/LevelContent.h"
#include "content/screens/ScreenContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/data/GameSettings.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/PickupKey.h"
#include "game/hud/KeyPanel.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "tests/game/hud/HudSceneFixture.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// The HUD scene as the content builds it, with a main camera for flights into it and a player
// whose key count the test sets.
class KeyPanelTest : public test::HudSceneFixture {
protected:
    // The base calls this before it builds the scene, so the camera already exists when the HUD is
    // created.
    void BeforeBuild() override {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag(Camera::kMainCameraTag);
        camera->AddComponent<Camera>();
        camera->GetTransform().SetPosition({0, 1, -10});
    }
    void TearDown() override {
        // Done here as well as in the tests, so that one which stops early does not leave its
        // override to the next.
        KeyPanel::ClearOverride();
        HudSceneFixture::TearDown();
    }

    // Changes the count alone; the icons follow at the next refresh.
    static void SetPlayerKeys(int keys) { PlayerData::Instance()->Keys = keys; }
    // Lists the icons in slot order, and needs a panel to be there.
    static std::vector<bool> Icons() {
        std::vector<bool> on;
        for (const Ref<Image>& icon : KeyPanel::Instance()->Keys)
            on.push_back(icon->Enabled());
        return on;
    }
    static float Alpha() { return KeyPanel::Instance()->GetComponent<CanvasGroup>()->Alpha(); }
};

TEST_F(KeyPanelTest, RefreshShowsAnIconForEachKeyHeld) {
    ASSERT_NE(KeyPanel::Instance(), nullptr);
    ASSERT_EQ(KeyPanel::Instance()->Keys.size(), 3u);
    struct Case {
        int keys;
        std::vector<bool> icons;
    };
    // Counts outside the range of the three slots are held to it: 5 keys light all three icons and
    // -1 lights none.
    const std::vector<Case> cases = {
        {0, {false, false, false}}, {1, {true, false, false}}, {2, {true, true, false}},
        {3, {true, true, true}},    {5, {true, true, true}},   {-1, {false, false, false}},
    };
    for (const Case& c : cases) {
        SetPlayerKeys(c.keys);
        KeyPanel::Refresh();
        EXPECT_EQ(Icons(), c.icons) << c.keys << " keys";
    }
    KeyPanel::ClearKeys();
    EXPECT_EQ(Icons(), (std::vector<bool>{false, false, false}));
}

TEST_F(KeyPanelTest, OverrideShowsItsCountUntilCleared) {
    SetPlayerKeys(1);
    KeyPanel::SetOverride(2);
    EXPECT_EQ(KeyPanel::KeyCount(), 2);
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, false})) << "the override refreshes at once";
    KeyPanel::SetOverride(0);
    EXPECT_EQ(Icons(), (std::vector<bool>{false, false, false})) << "zero is an override too";
    KeyPanel::ClearOverride();
    // The player's own count of 1 was kept under the override and comes back with it gone.
    EXPECT_EQ(KeyPanel::KeyCount(), 1);
    EXPECT_EQ(Icons(), (std::vector<bool>{true, false, false}));
}

TEST_F(KeyPanelTest, EnableAndGetTargetAnswersTheNextSlotAndFadesThePanelInAndOut) {
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "hidden until a key comes";
    for (int keys = 0; keys < 3; ++keys) {
        SetPlayerKeys(keys);
        // The keys already held fill the first slots, so their number is also the index of the
        // next free one: with 2 keys the target is the third slot.
        EXPECT_EQ(KeyPanel::EnableAndGetTarget(),
                  KeyPanel::Instance()->Keys[static_cast<size_t>(keys)]->GetRectTransform());
    }
    SetPlayerKeys(3);
    EXPECT_EQ(KeyPanel::EnableAndGetTarget(), nullptr) << "every slot is used";

    SetPlayerKeys(0);
    KeyPanel::EnableAndGetTarget();
    // The fades run on simulated time. Counted from the call, the panel is full at 0.3 s, partly
    // faded at 1.8 s and gone at 2.8 s.
    Simulate(0.3); // past the fade-in
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(KeyPanel::Instance()->Displaying());
    Simulate(1.5); // the display time, then half way out
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    Simulate(1.0);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(KeyPanel::Instance()->Displaying());

    // Hiding a panel that is not shown keeps it invisible rather than flashing it in.
    Gameflow::OnActionPhaseFailure.Raise();
    Step();
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(KeyPanelTest, ACollectedKeyFliesToTheNextSlotAndLightsIt) {
    content::RegisterLevelContent();
    m_Level.keys = {LevelSettings::StarSetup{}};
    auto* key = Resources::Instantiate("Key")->GetComponent<PickupKey>();
    Step();
    key->GetGameObject().SetActive(true);
    key->Initialize();
    // One key is held, so the flight goes to the second slot and the first icon is lit from the
    // start.
    SetPlayerKeys(1);
    KeyPanel::Refresh();
    Step();

    key->Collect();
    // The session notes the key as soon as it is collected, ahead of its flight.
    EXPECT_TRUE(PlaySession::Current().CollectedKey);
    Step();
    EXPECT_EQ(Icons(), (std::vector<bool>{true, false, false})) << "lit only when the key lands";
    Simulate(1.0); // the key's flight
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, false}));
}

// Each switch shows the panel at its own moment of the flow: the front end at once, the result
// screen after its delay, an always-active panel from the level's activation on, for good.
TEST_F(KeyPanelTest, TheFlowShowsThePanelWhenItsSwitchesSay) {
    SetPlayerKeys(2);
    KeyPanel& panel = *KeyPanel::Instance();
    struct Case {
        const char* name;
        bool frontEnd, resultScreen, alwaysActive;
        // The lambdas capture nothing, so they convert to this plain pointer and each row carries
        // its own trigger.
        void (*raise)();
        double before; // seconds after the event at which the panel is still hidden (< 0: none)
        double after;  // seconds after the event at which it is fully shown
        bool stays;    // still shown 3 s later
    } cases[] = {
        {"front end", true, false, false, [] { Gameflow::OnActionPhaseReset.Raise(); }, -1, 0.3, false},
        {"front end off", false, false, false, [] { Gameflow::OnActionPhaseReset.Raise(); }, 0.5, -1, false},
        {"result screen", false, true, false, [] { Gameflow::OnActionPhaseEnd.Raise(true); }, 1.3, 1.8,
         false},
        {"result screen off", false, false, false, [] { Gameflow::OnActionPhaseEnd.Raise(true); }, 2.0, -1,
         false},
        {"always active", false, false, true, [] { KeyPanel::OnLevelActivated(); }, -1, 0.3, true},
        {"activation, not always active", false, false, false, [] { KeyPanel::OnLevelActivated(); }, 0.5, -1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three switches are written for each case, so none carries over from the row before.
        panel.ShowInFrontEnd = c.frontEnd;
        panel.ShowInResultScreen = c.resultScreen;
        panel.AlwaysActive = c.alwaysActive;
        c.raise();
        // The time already spent is taken off the second wait: the result screen is checked at 1.3
        // s and then, 0.5 s later, at 1.8 s. A negative time skips its check.
        double t = 0;
        if (c.before >= 0) {
            Simulate(c.before);
            t = c.before;
            EXPECT_FLOAT_EQ(Alpha(), 0.0f);
        }
        if (c.after >= 0) {
            Simulate(c.after - t);
            EXPECT_FLOAT_EQ(Alpha(), 1.0f);
            EXPECT_EQ(Icons(), (std::vector<bool>{true, true, false}));
            Simulate(3.0);
            // Compared exactly, so a panel that has merely begun to fade no longer counts as
            // shown.
            EXPECT_EQ(Alpha() == 1.0f, c.stays);
        }
        // Back to hidden for the next case.
        panel.AlwaysActive = false;
        // AlwaysActive is off by now, so the panel can be hidden, and the wait after it covers the
        // whole fade. The assert stops the run if it did not, as later rows start from a hidden
        // panel.
        KeyPanel::Hide();
        Simulate(1.5);
        ASSERT_FLOAT_EQ(Alpha(), 0.0f);
    }
}

// A key collected while the panel fades out: the panel comes back up to receive it.
TEST_F(KeyPanelTest, AShowThatCutsAFadeOutShortBringsThePanelBackUp) {
    KeyPanel::EnableAndGetTarget();
    Simulate(0.3);
    ASSERT_FLOAT_EQ(Alpha(), 1.0f);
    KeyPanel::Hide();
    Simulate(0.5);
    // Both bounds are needed: the show must arrive in the middle of the fade, not before it starts
    // or after it ends.
    ASSERT_GT(Alpha(), 0.0f);
    ASSERT_LT(Alpha(), 1.0f);
    KeyPanel::EnableAndGetTarget();
    Simulate(0.3);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(KeyPanel::Instance()->Displaying());
}

TEST_F(KeyPanelTest, WithoutAPanelEveryOperationDoesNothing) {
    pz::Destroy(&KeyPanel::Instance()->GetGameObject());
    // The instance is cleared once the destruction has taken effect, which takes a step.
    Step();
    ASSERT_EQ(KeyPanel::Instance(), nullptr);
    KeyPanel::Hide();
    KeyPanel::Refresh();
    KeyPanel::ClearKeys();
    KeyPanel::HighlightKey(0);
    KeyPanel::SetOverride(2);
    KeyPanel::ClearOverride();
    // Null is also the answer when all slots are used, so callers have one case to handle for
    // having nowhere to fly to.
    EXPECT_EQ(KeyPanel::EnableAndGetTarget(), nullptr);
    Step();

    // And a key collected then simply leaves the table.
    content::RegisterLevelContent();
    m_Level.keys = {LevelSettings::StarSetup{}};
    auto* key = Resources::Instantiate("Key")->GetComponent<PickupKey>();
    Step();
    key->GetGameObject().SetActive(true);
    key->Initialize();
    key->Collect();
    // Checked without a step in between: with no target there is no flight, and Collect
    // deactivates the key at once.
    EXPECT_FALSE(key->GetGameObject().ActiveSelf());
}

TEST_F(KeyPanelTest, DisabledKeysRemoveThePanel) {
    // Kept in a local for the whole test, so the settings are alive while the scene is rebuilt.
    // Nothing here but Init makes them known to it.
    auto settings = std::make_unique<GameSettings>();
    settings->Init();
    settings->Keys.Enabled = false;
    // The panel from SetUp was built with keys enabled. It has to go first, or the check below
    // could find it instead of the outcome of the rebuild.
    pz::Destroy(&KeyPanel::Instance()->GetGameObject());
    Step();
    content::BuildGameUIScene();
    Step(2);
    EXPECT_EQ(KeyPanel::Instance(), nullptr);
    KeyPanel::Hide();
}

} // namespace
