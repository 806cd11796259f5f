/*
 * Opens the front end and the failure screen as additive scenes and checks what they show and set
 * off: labels, the display counter, the banner, and the events behind the next button. The fixture
 * puts a new player record and its own level into the global state before a test loads a scene,
 * and takes them out afterwards. Tests find labels and buttons by object name and step frames
 * between an action and its effect, so the moment at which a value is read is part of what is
 * checked.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/screens/ScreenContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ads/BannerPlayer.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/runtime/RoutineStarter.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

class FrontEndTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea(Rect{});
        UI::Reset();
        GameInstance::ResetForTests();
        m_Level.displayString = "LEVEL 7";
        GameInstance::SetCurrentLevel(&m_Level);
        PlayerData::SetInstance(std::make_unique<PlayerData>());
        content::RegisterScreenScenes();
    }
    void TearDown() override {
        // The handlers capture locals of a test body that has already returned, so they go before
        // the engine teardown could raise an event into them.
        m_Subs.Clear();
        EngineFixture::TearDown();
        PlayerData::SetInstance(nullptr);
        // GameInstance was handed the address of m_Level, which dies with the fixture, so it must
        // not keep it.
        GameInstance::ResetForTests();
        UI::Reset();
    }

    Scene Open(const char* scene) {
        Scene s = SceneManager::LoadScene(scene, LoadSceneMode::Additive);
        Step();
        return s;
    }
    void Close(Scene scene) {
        SceneManager::UnloadSceneAsync(scene);
        Step(2);
    }
    // A missing label gives a marker such as "<missing Title>" instead of a null access, so the
    // failed comparison names the label.
    static std::string TextOf(const char* name) {
        GameObject* go = UI::Find(name);
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->GetText()
                                              : "<missing " + std::string(name) + ">";
    }

    LevelSettings m_Level;
    Subscriptions m_Subs;
};

TEST_F(FrontEndTest, EachShowingIsCountedOnceAndNamesTheLevel) {
    Scene first = Open("FrontEnd");
    // Ten more frames with the screen open must leave the counter at 1: it counts showings, not
    // frames.
    Step(10);
    EXPECT_EQ(PlayerData::Instance()->FrontEndDisplays, 1);
    EXPECT_EQ(TextOf("Title"), "Pawzolla");
    EXPECT_EQ(TextOf("LevelLabel"), "LEVEL 7");

    Close(first);
    m_Level.displayString = "LEVEL 8";
    Open("FrontEnd");
    EXPECT_EQ(PlayerData::Instance()->FrontEndDisplays, 2);
    EXPECT_EQ(TextOf("LevelLabel"), "LEVEL 8");
}

// Each showing of the front end asks for the banner: a banner hidden while the last level was
// played (BannerAlwaysVisible off) is back when the front end opens.
TEST_F(FrontEndTest, EachShowingAsksForTheBanner) {
    auto* banner = GameObject::Create("Banner")->AddComponent<BannerPlayer>();
    Step();
    // Hide is static while Visible is read from this component, so both must concern the same
    // banner.
    ASSERT_EQ(BannerPlayer::Instance(), banner);
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        BannerPlayer::Hide(); // the first input of a level hides it
        ASSERT_FALSE(banner->Visible());
        Scene frontEnd = Open("FrontEnd");
        EXPECT_TRUE(banner->Visible());
        Close(frontEnd);
    }
}

TEST_F(FrontEndTest, OpensWithoutAPlayerRecord) {
    PlayerData::SetInstance(nullptr);
    Open("FrontEnd");
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "FrontEnd opened without a player record"));
    EXPECT_EQ(TextOf("Title"), "Pawzolla");
}

// (The success screen, which pays before it goes on, has its own tests.)
TEST_F(FrontEndTest, TheFailureScreenShowsTheOutcomeAndNextButtonStartsTheNextAttempt) {
    GameObject::Create("RoutineStarter")->AddComponent<RoutineStarter>();
    std::vector<std::string> events;
    // Both events go into one list, so a single comparison checks their order and that neither
    // came twice.
    m_Subs += Gameflow::OnActionPhaseReset.Subscribe([&] { events.push_back("Reset"); });
    m_Subs += Gameflow::OnActionPhaseStart.Subscribe(
        [&] { events.push_back("Start " + std::to_string(GameInstance::Level())); });

    struct Case {
        const char* scene;
        int result;
        const char* outcome;
        const char* detail;
    };
    for (const Case& c : {Case{"ResultFail", -1, "LEVEL FAILED", "Out of props!"},
                          Case{"ResultFail", 0, "LEVEL FAILED", "The owner came home!"}}) {
        events.clear();
        // The player's level and the level label have separate sources: the start event must
        // report 3 while the label still reads LEVEL 7 from m_Level.
        PlayerData::Instance()->Level = 3;
        PlaySession::Current().Result = c.result;
        Scene screen = Open(c.scene);
        EXPECT_EQ(TextOf("Outcome"), c.outcome);
        EXPECT_EQ(TextOf("LevelLabel"), "LEVEL 7");
        if (*c.detail)
            EXPECT_EQ(TextOf("FailLabel"), c.detail);

        ASSERT_TRUE(UI::Click("NextButton")) << c.scene;
        EXPECT_EQ(events, std::vector<std::string>{"Reset"}) << "the table is reset at once";
        Step();
        EXPECT_EQ(events, (std::vector<std::string>{"Reset", "Start 3"})) << "and the player's level starts";
        Close(screen);
        // Starting the attempt may replace the current level; the next round expects LEVEL 7
        // again.
        GameInstance::SetCurrentLevel(&m_Level);
    }
}

} // namespace
