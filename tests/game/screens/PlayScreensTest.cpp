#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/WindowFocus.h"
#include "engine/services/AttributionService.h"
#include "engine/services/CollectorUplink.h"
#include "engine/services/EventQueue.h"
#include "engine/services/GameAnalyticsService.h"
#include "engine/services/MediationService.h"
#include "engine/services/PromoLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "game/ads/GA.h"
#include "game/data/LevelSettings.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/OwnerAgent.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/controls/InputHandler.h"
#include "game/meta/MusicPlayer.h"
#include "game/player/PlaySession.h"
#include "game/player/SaveSystem.h"
#include "game/screens/DailyRewardAlert.h"
#include "game/screens/FTUECinematics.h"
#include "game/screens/LevelIntro.h"
#include "game/screens/PauseScreen.h"
#include "game/screens/RevealScreen.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/ScenarioSave.h"

using namespace pz;

namespace {

// The real content booted (to the front end unless a test turns the first-time experience on),
// with an input system the test feeds keys and focus changes through.
class PlayScreensTest : public test::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        PauseScreen::ResetForTests();
        WindowFocus::Reset();
        m_Engine->AddSystem(&m_Input, InputSystem::kOrder);
        Record(Gameflow::OnPauseGame, "Pause");
        Record(Gameflow::OnResumeGame, "Resume");
    }
    void TearDown() override {
        m_Engine->RemoveSystem(&m_Input);
        PauseScreen::ResetForTests();
        WindowFocus::Reset();
        FlowFixture::TearDown();
    }
    // Booted, the attempt started and the level active, as after the first drag.
    void Play() {
        Boot();
        Gameflow::StartActionPhase(GameInstance::Level());
        LevelManager::ActivateGame();
        Simulate(0.5);
        ClearEvents();
    }
    void Key(PointerEvent::Type type) {
        PointerEvent e;
        e.type = type;
        e.key = Key::Escape;
        m_Input.Push(e);
        Step();
    }
    static std::string TextOf(const char* name) {
        GameObject* go = UI::Find(name, true);
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->GetText() : "<none>";
    }
    static bool PauseOpen() { return SceneManager::GetSceneByName(PauseScreen::SceneName).IsValid(); }

    InputSystem m_Input;
};

} // namespace

// The cinematic's steps come in order at their delays, and the drag stays off until the prompt.
TEST_F(PlayScreensTest, TheFirstTimeCinematicStagesTheTableWithTheInputOffUntilThePrompt) {
    Flow().m_UseFTUE = true;
    double start = -1;
    m_Subs += Gameflow::OnFirstTimeUserExperience.Subscribe([&] { start = Time::GameTime(); });
    // Nobody watches the loading screen's promotion here: it closes at once and the cinematic
    // starts a few frames in; the first star is due 1.75 s after its start.
    Boot(0.5);
    ASSERT_GE(start, 0.0) << "a new player gets the cinematic";
    std::vector<double> starShown(3, -1);
    double ownerShown = -1, inputOn = -1;
    for (int frame = 0; frame < 400 && inputOn < 0; ++frame) {
        Step();
        const double t = Time::GameTime() - start;
        for (size_t i = 0; i < 3 && i < LevelManager::Stars().size(); ++i)
            if (starShown[i] < 0 && LevelManager::Stars()[i] &&
                LevelManager::Stars()[i]->GetGameObject().ActiveSelf())
                starShown[i] = t;
        if (const OwnerAgent* owner = LevelManager::Instance()->Owner();
            ownerShown < 0 && owner && owner->GetGameObject().ActiveSelf() && starShown[2] >= 0)
            ownerShown = t;
        if (InputHandler::Instance()->GameInputEnabled())
            inputOn = t;
    }
    const double frame = 1.0 / 60.0 + 1e-6;
    EXPECT_NEAR(starShown[0], 1.75, 2 * frame) << "prop delay and star delay";
    EXPECT_NEAR(starShown[1] - starShown[0], 0.33, frame);
    EXPECT_NEAR(starShown[2] - starShown[1], 0.33, frame);
    EXPECT_NEAR(ownerShown - starShown[2], 0.33 + 0.5, frame);
    EXPECT_NEAR(inputOn, ownerShown, 1e-9) << "the drag waits for the prompt, shown with the owner";
    GameObject* gesture = GameObject::Find("FTUEGesture");
    ASSERT_NE(gesture, nullptr) << "the gesture hint shows with the prompt";

    // The first drag retires the cinematic and its hint.
    LevelManager::ActivateGame();
    Step();
    EXPECT_FALSE(gesture->ActiveSelf());
    EXPECT_FALSE(GameObject::FindObjectOfType<FTUECinematics>()) << "its object is retired";
}

// The banner's texts by level mode (first match wins), shown for its full time after every
// showing, then played out and hidden.
TEST_F(PlayScreensTest, TheLevelIntroNamesSpecialLevelsAndHidesAfterItsTime) {
    Boot();
    LevelIntro* intro = LevelIntro::Instance();
    ASSERT_NE(intro, nullptr);
    struct Case {
        const char* name;
        int hoops, cloth;
        const char* boss;
        bool coins;
        const char* title; // empty: no banner
        const char* detail;
    } cases[] = {
        {"ordinary", 0, 0, "", false, "", ""},
        {"boss", 0, 0, "Boss", false, "BOSS FIGHT", "Knock the boss out before the owner is back!"},
        {"hoops and boss", 3, 0, "Boss", false, "CATSKETBALL", "Shoot the props through the hoop!"},
        {"table cloth", 0, 4, "", false, "TABLECLOTH TERROR", "Pull the cloth and break 4 props!"},
        {"coin rush", 0, 0, "", true, "COIN RUSH", nullptr},
    };
    for (const Case& c : cases) {
        LevelSettings level;
        level.LevelID = c.name;
        level.CatsketBallTarget = c.hoops;
        level.TableClothTarget = c.cloth;
        level.bossID = c.boss;
        if (c.coins)
            level.coinRush.resize(1);
        GameInstance::SetCurrentLevel(&level);
        Gameflow::ShowLevelIntro();
        Step();
        EXPECT_EQ(intro->Showing(), *c.title != 0) << c.name;
        if (*c.title) {
            EXPECT_EQ(TextOf("LevelText"), c.title) << c.name;
            if (c.detail)
                EXPECT_EQ(TextOf("DetailText"), c.detail) << c.name;
        }
        Simulate(3.0);
        EXPECT_FALSE(intro->Showing()) << c.name << ": gone after its time and its way out";
        GameInstance::SetCurrentLevel(nullptr);
    }

    LevelSettings boss;
    boss.bossID = "Boss";
    GameInstance::SetCurrentLevel(&boss);
    Gameflow::ShowLevelIntro();
    Simulate(1.5);
    Gameflow::ShowLevelIntro(); // again within the display time: the full time from now
    Simulate(1.9);
    EXPECT_TRUE(intro->Showing());
    Simulate(1.0);
    EXPECT_FALSE(intro->Showing());
    GameInstance::SetCurrentLevel(nullptr);
}

// The game is paused exactly while the pause screen is up, however it closes; a pause is refused
// before the first input and during the end's delay.
TEST_F(PlayScreensTest, ThePauseLastsAsLongAsThePauseScreen) {
    Boot();
    EXPECT_FALSE(PauseScreen::Pause("test")) << "nothing runs before the first input";
    Gameflow::StartActionPhase(GameInstance::Level());
    LevelManager::ActivateGame();
    Simulate(0.5);
    ClearEvents();

    ASSERT_TRUE(PauseScreen::Pause("test"));
    EXPECT_FALSE(PauseScreen::Pause("test")) << "already paused";
    Step();
    EXPECT_TRUE(PauseOpen());
    EXPECT_TRUE(UI::Click("ResumeButton"));
    Simulate(0.5);
    EXPECT_FALSE(PauseOpen());
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Pause", "Resume"}));

    // The flow moving on (a win while paused) closes the screen, which resumes.
    ASSERT_TRUE(PauseScreen::Pause("test"));
    Step();
    Gameflow::ChangeScreen("ResultScreen");
    EXPECT_FALSE(PauseScreen::IsPaused());
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Pause", "Resume", "Pause", "Resume"}));
}

// The pause card showed "LEVEL (DEV)" and a level list to players: the level selector shows only
// while the debug tools are open.
TEST_F(PlayScreensTest, ThePauseCardsLevelSelectorShowsOnlyWithTheDebugTools) {
    for (const bool tools : {false, true, false}) {
        SCOPED_TRACE(tools);
        PauseScreen::SetDevelopmentToolsOpen(tools);
        Play();
        ASSERT_TRUE(PauseScreen::Pause("test"));
        Step();
        for (const char* name : {"LevelSelectorName", "LevelSelector"}) {
            GameObject* row = UI::Find(name, true);
            ASSERT_NE(row, nullptr) << name;
            EXPECT_EQ(row->ActiveInHierarchy(), tools) << name;
        }
        EXPECT_TRUE(UI::Click("ResumeButton"));
        Simulate(0.5);
    }
}

// The pause screen offers the consent form again only where the law asks for one; its button
// opens the form (a person answers it here, so it stays open over the pause).
TEST_F(PlayScreensTest, ThePrivacyButtonShowsWhereAConsentFormIsRequiredAndOpensIt) {
    for (const bool required : {false, true}) {
        SCOPED_TRACE(required);
        Play();
        PromoLibrary::Options options = PromoLibrary::GetOptions();
        options.consentCountry = required;
        options.scriptedConsent.reset();
        PromoLibrary::Configure(options);
        ASSERT_TRUE(PauseScreen::Pause("test"));
        Step();
        GameObject* button = UI::Find("PrivacyButton", true);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->ActiveInHierarchy(), required);
        if (required) {
            EXPECT_TRUE(UI::Click("PrivacyButton"));
            Simulate(0.2);
            EXPECT_TRUE(PromoLibrary::ConsentWindowOpen());
            PromoLibrary::AnswerConsent(true);
            Simulate(0.2);
        }
        EXPECT_TRUE(UI::Click("ResumeButton"));
        Simulate(0.5);
        EXPECT_FALSE(PauseOpen());
    }
}

// Accepted at boot, refused from the pause screen's PRIVACY button on the real consent window:
// the frame of the tap stops analytics and attribution, drops what is queued (file and all) and
// withdraws the mediation service's consent; the game's events after it are kept nowhere but
// the local record. The answer is kept for the next launch.
TEST_F(PlayScreensTest, RefusingFromThePrivacyButtonStopsAnalyticsAndAdConsentInThatFrame) {
    GameAnalyticsService::ResetForTests();
    AttributionService::ResetForTests();
    CollectorUplink::Shutdown();
    Play();
    ASSERT_TRUE(GameAnalyticsService::IsInitialized());
    ASSERT_TRUE(MediationService::Consent());
    const std::filesystem::path queue = m_Dir / EventQueue::FileName;
    ASSERT_TRUE(std::filesystem::exists(queue)) << "no collector: the events wait in the queue";

    PromoLibrary::Options options = PromoLibrary::GetOptions();
    options.scriptedConsent.reset(); // a person answers from now on
    PromoLibrary::Configure(options);
    ASSERT_TRUE(PauseScreen::Pause("test"));
    Step();
    ASSERT_TRUE(UI::Click("PrivacyButton"));
    Simulate(0.2);
    ASSERT_TRUE(PromoLibrary::ConsentWindowOpen());
    ASSERT_TRUE(UI::Click("RefuseButton"));
    Step();
    EXPECT_FALSE(MediationService::Consent());
    EXPECT_FALSE(GameAnalyticsService::IsInitialized());
    EXPECT_FALSE(AttributionService::IsStarted());
    EXPECT_FALSE(CollectorUplink::IsStarted());
    EXPECT_FALSE(std::filesystem::exists(queue));
    EXPECT_EQ(Preferences::GetInt(PromoLibrary::StatusKey, -1), PromoLibrary::Refused);

    EXPECT_TRUE(UI::Click("ResumeButton"));
    GA::DesignEvent("AfterRefusal");
    Simulate(0.5);
    EXPECT_FALSE(std::filesystem::exists(queue)) << "nothing is queued after a refusal";
    CollectorUplink::Shutdown();
    GameAnalyticsService::ResetForTests();
    AttributionService::ResetForTests();
}

TEST_F(PlayScreensTest, NoPauseDuringTheWinDelay) {
    Settings().WinDelay = 1.0f;
    Play();
    Gameflow::SignalSuccess(10);
    EXPECT_FALSE(PauseScreen::Pause("button"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Info, "Pause (button) refused: the attempt is ending."));
    Simulate(1.5);
    EXPECT_EQ(Scenes().back(), "ResultScreen") << "the result is not held by a pause";
    EXPECT_TRUE(m_Events.empty());

    // The next attempt pauses again: the ended delay is not still "ending".
    Gameflow::StartActionPhase(GameInstance::Level());
    LevelManager::ActivateGame();
    Simulate(0.5);
    EXPECT_TRUE(PauseScreen::Pause("button"));
}

// Escape held down pauses once (the key's repeats are not presses); the next press resumes; a
// window put in the background pauses, and coming back leaves the pause to the player.
TEST_F(PlayScreensTest, EscapeHeldPausesOnceAndALostFocusPauses) {
    Play();
    Key(PointerEvent::Type::KeyDown);
    Key(PointerEvent::Type::KeyDown);
    Key(PointerEvent::Type::KeyDown);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Pause"}));
    Key(PointerEvent::Type::KeyUp);
    Key(PointerEvent::Type::KeyDown);
    Key(PointerEvent::Type::KeyUp);
    Simulate(0.5);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Pause", "Resume"}));
    EXPECT_FALSE(PauseOpen());

    PointerEvent lost;
    lost.type = PointerEvent::Type::FocusLost;
    m_Input.Push(lost);
    Step(2);
    EXPECT_TRUE(PauseScreen::IsPaused());
    EXPECT_TRUE(PauseOpen());
    PointerEvent back;
    back.type = PointerEvent::Type::FocusGained;
    m_Input.Push(back);
    Step(2);
    EXPECT_TRUE(PauseScreen::IsPaused()) << "the player resumes";
}

// An option switched on the pause screen is saved, applied at once, and read back after a
// restart (a fresh record loaded from the save file), where the switch shows it.
TEST_F(PlayScreensTest, AnOptionSwitchedOffStaysOffAcrossARestart) {
    Play();
    ASSERT_TRUE(PauseScreen::Pause("test"));
    Step();
    ASSERT_NE(MusicPlayer::Instance(), nullptr);
    EXPECT_TRUE(MusicPlayer::Instance()->Audible());
    ASSERT_TRUE(UI::Click("MusicToggle"));
    EXPECT_FALSE(PlayerData::Instance()->GetOption(PlayerData::Option::Music));
    EXPECT_FALSE(MusicPlayer::Instance()->Audible()) << "applied at once";
    GameObject* on = UI::Find("MusicToggleON", true);
    GameObject* off = UI::Find("MusicToggleOFF", true);
    ASSERT_TRUE(on && off);
    EXPECT_TRUE(off->ActiveSelf());
    EXPECT_FALSE(on->ActiveSelf()) << "one look of the switch at a time";

    PlayerData::SetInstance(nullptr);
    SaveSystem::Load();
    EXPECT_FALSE(PlayerData::Instance()->GetOption(PlayerData::Option::Music));
    EXPECT_TRUE(PlayerData::Instance()->GetOption(PlayerData::Option::Sounds));
    EXPECT_TRUE(PauseScreen::Resume());
    Simulate(0.5);
    ASSERT_TRUE(PauseScreen::Pause("test"));
    Step();
    const Toggle* toggle = UI::Find("MusicToggle")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->IsOn()) << "the reopened screen shows the saved option";
}

// The daily-reward menu opened from the front end goes back to the front end once the reward is
// collected, whether the day pays coins or an item claimed on the reveal screen that replaced it.
TEST_F(PlayScreensTest, ADailyRewardCollectedFromTheFrontEndEndsOnTheFrontEnd) {
    test::WriteScenarioSave(m_Dir, [](PlayerData& record) {
        record.Level = 3;
        record.Initialized = true;
    });
    DailyRewardAlert::s_AutoDisplay = false;
    Boot();
    const struct {
        const char* name;
        int collected; // the day of the ladder that is due
        bool item;
    } cases[] = {{"day 3, a dance claimed on the reveal screen", 3, true}, {"day 2, coins", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::Instance()->DailyRewardsCollected = c.collected;
        PlayerData::Instance()->LastDayStamp = 0;
        Simulate(0.5);
        ASSERT_TRUE(UI::Click("DailyRewardButton"));
        Simulate(0.5);
        ASSERT_EQ(Scenes().back(), "DailyRewards");
        ASSERT_TRUE(UI::Click("CollectButton"));
        if (c.item) {
            Simulate(1.0);
            ASSERT_EQ(Scenes().back(), RevealScreen::SceneName);
            ASSERT_TRUE(UI::Click("FreeClaimButton"));
            EXPECT_TRUE(PlayerData::Instance()->IsCustomizationUnlocked(PlayerData::Customization::Dance, 6));
        }
        Simulate(3.0);
        EXPECT_EQ(Scenes(), (std::vector<std::string>{"Game", "GameUI", "FrontEnd"}));
        EXPECT_EQ(Flow().HiddenMenuCount(), 1u) << "only the front end's own entry is left";
        GameObject* canvas = UI::Find("FrontEndCanvas");
        ASSERT_NE(canvas, nullptr) << "the front end is gone: the bare table is left";
        const CanvasGroup* frontEnd = canvas->GetComponent<CanvasGroup>();
        EXPECT_EQ(frontEnd->Alpha(), 1.0f);
        EXPECT_TRUE(frontEnd->Interactable());
        EXPECT_TRUE(frontEnd->BlocksRaycasts());
        EXPECT_FALSE(PlaySession::Current().Active) << "no level was started";
        EXPECT_EQ(PlayerData::Instance()->DailyRewardsCollected, c.collected + 1);
    }
}
