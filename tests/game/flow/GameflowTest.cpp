/*
 * Drives the whole flow over the real content: boot, the stack of screens, the start and end of an
 * attempt, and the first-time path. Each test boots through the fixture, calls Gameflow's static
 * functions as the game would, and advances simulated time past the win or lose delay. It then
 * compares the recorded event names, the loaded scenes and PlaySession with what should have
 * happened. Settings such as the delays are changed on the loaded resources before the attempt
 * that uses them.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/data/GameSettings.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/flow/PawzollaGameflow.h"
#include "game/meta/Pool.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/runtime/Bootstrap.h"
#include "game/runtime/MainThreadRunner.h"
#include "game/runtime/RoutineStarter.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/TempDir.h"

using namespace pz;

namespace {

// Boots the real content into a fresh data folder and records the flow's events in order.
class GameflowTest : public test::FlowFixture {
protected:
    // The base SetUp comes first because it resets the flow's statics. The subscriptions are held
    // in m_Subs, which the base TearDown clears before anything else, so no callback reaches a
    // fixture that is gone.
    void SetUp() override {
        FlowFixture::SetUp();
        Record(Gameflow::OnActionPhaseReset, "Reset");
        Record(Gameflow::OnActionPhaseStart, "Start");
        Record(Gameflow::OnActionPhaseSuccess, "Success");
        Record(Gameflow::OnActionPhaseFailure, "Failure");
        Record(Gameflow::OnFirstTimeUserExperience, "FTUE");
        Record(Gameflow::OnPauseGame, "Pause");
        Record(Gameflow::OnResumeGame, "Resume");
        m_Subs +=
            Gameflow::OnActionPhaseEnd.Subscribe([this](bool won) { Add(won ? "End(won)" : "End(lost)"); });
        m_Subs += Gameflow::OnLeaveScene.Subscribe([this](Scene s) { Add("Leave(" + s.Name() + ")"); });
    }
    // Returns the lines of one type in the order they were written, clock fields included. Close
    // the event log before calling this. A file that can't be opened gives an empty list.
    std::vector<nlohmann::json> LogLines(const std::string& type) {
        std::vector<nlohmann::json> out;
        std::ifstream in(m_Dir / "events.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["type"] == type)
                out.push_back(j);
        }
        return out;
    }
};

} // namespace

TEST_F(GameflowTest, BootReachesTheFrontEndAndReportsInstallOnce) {
    ASSERT_TRUE(EventLog::Open((m_Dir / "events.jsonl").string()));
    Boot();
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Game", "GameUI", "FrontEnd"}));
    EXPECT_TRUE(Gameflow::LoadingDone());
    // Game and GameUI are counted as the game's own scenes; the screens are stacked above them.
    EXPECT_EQ(Flow().GameScenesCount(), 2);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Reset"}));
    EXPECT_TRUE(std::filesystem::exists(m_Dir / "player.dat")) << "a fresh record is saved at once";
    EXPECT_EQ(Preferences::GetInt("gdprOptin"), 1);
    ASSERT_NE(RoutineStarter::Instance(), nullptr);
    EXPECT_NE(GameObject::Find("MainThreadRunner"), nullptr);
    EXPECT_NE(Pool::Instance(), nullptr) << "the persistent services lend sound sources";

    // A second boot on the same data folder is a returning player.
    m_Engine.reset();
    // The old engine is destroyed first, then the statics are reset, and only then is a new engine
    // made. The data folder is left as it is, and that is what makes the second boot a returning
    // player.
    ResetStatics();
    m_Engine = std::make_unique<Engine>();
    Boot();
    EventLog::Close();
    std::vector<std::string> attribution;
    for (const auto& j : LogLines("attribution"))
        attribution.push_back(j["event"]);
    // The first boot reports an install and a session, the second only a session.
    EXPECT_EQ(attribution, (std::vector<std::string>{"af_install", "af_app_session", "af_app_session"}));
}

TEST_F(GameflowTest, WithoutAGameUISceneTheFirstScreenSitsRightAboveTheGame) {
    // Set before Boot, which reads the name while loading. With no UI scene the count of game
    // scenes falls from 2 to 1, and the current screen must still be found above them.
    Flow().m_GameUIScene = "";
    Boot();
    EXPECT_EQ(Flow().GameScenesCount(), 1);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Game", "FrontEnd"}));
    Scene current;
    EXPECT_TRUE(Flow().GetCurrentScene(current));
    EXPECT_EQ(current.Name(), "FrontEnd");
}

TEST_F(GameflowTest, ScreenStackHidesAndRevealsMenus) {
    Boot();
    m_Events.clear();
    CanvasGroup* menu = GameObject::Create("MenuCanvas")->AddComponent<CanvasGroup>();

    // Opening the front end during boot already recorded one entry, with no menu in it. Each push
    // adds an entry even when there is nothing to hide, so the entries stay in step with the
    // screens.
    EXPECT_EQ(Flow().HiddenMenuCount(), 1u);
    Gameflow::PushScreen("Menu", menu);
    EXPECT_EQ(Flow().HiddenMenuCount(), 2u);
    EXPECT_EQ(menu->Alpha(), 0.0f);
    EXPECT_FALSE(menu->Interactable());
    EXPECT_FALSE(menu->BlocksRaycasts());
    EXPECT_TRUE(m_Events.empty()) << "only the front end resets the table";

    // Replacing the top screen keeps the hidden menu hidden under the new one.
    Gameflow::ChangeScreen("Menu2");
    EXPECT_EQ(menu->Alpha(), 0.0f);
    EXPECT_EQ(Flow().HiddenMenuCount(), 2u) << "the front end's empty entry and the menu";
    // The replaced screen is still loaded until the frame has run.
    Step();
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Game", "GameUI", "FrontEnd", "Menu2"}));

    // Clearing the stack fades every screen and pushes the new one with nothing hidden.
    Gameflow::ChangeScreen("Shop", true);
    EXPECT_EQ(menu->Alpha(), 1.0f);
    EXPECT_TRUE(menu->Interactable());
    EXPECT_EQ(Flow().HiddenMenuCount(), 1u) << "the new push records an empty entry";
    Simulate(0.4); // the front end fades out for 0.2 s before it goes
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Game", "GameUI", "Shop"}));

    // Popping with nothing to reveal still closes the top screen.
    Gameflow::PopScreen(true);
    // Two pops for one open screen: Shop closes, and the game scenes underneath stay loaded.
    Gameflow::PopScreen(true);
    Step();
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Game", "GameUI"}));
}

TEST_F(GameflowTest, AScreenStaysUntilEveryFadeOutHasReported) {
    Boot();
    // A screen without faders of its own, on which two stand-in faders each add one when their
    // fade-out starts.
    Gameflow::PushScreen("Menu", nullptr);
    Step();
    // The count has to be raised while OnLeaveScene is being raised, before the flow looks for
    // fades to wait for. The subscription lives as long as `sub`, so keep it in scope.
    auto sub = Gameflow::OnLeaveScene.Subscribe([](Scene s) { Gameflow::ChangeExpectedFades(s, +2); });
    // This handle is the pushed Menu screen. It is taken before the pop so its validity can be
    // followed afterwards.
    const Scene frontEnd = SceneManager::GetSceneByName("Menu");
    Gameflow::PopScreen(false);
    Step(5);
    EXPECT_TRUE(frontEnd.IsValid());
    // One of the two fades has reported, 2 - 1 = 1, so the screen must still be held.
    Gameflow::ChangeExpectedFades(frontEnd, -1);
    Step(3);
    EXPECT_TRUE(frontEnd.IsValid());
    // The last report brings the count to 0, and the screen goes within the next two frames.
    Gameflow::ChangeExpectedFades(frontEnd, -1);
    EXPECT_EQ(Flow().ExpectedFades(frontEnd), 0);
    Step(2);
    EXPECT_FALSE(frontEnd.IsValid());
}

TEST_F(GameflowTest, OneWonAttemptRaisesEveryEventInOrder) {
    Settings().WinDelay = 1.0f;
    Boot();
    // Starting the phase closes the front end before it raises Start, hence "Leave(FrontEnd)"
    // ahead of "Start" in the list below.
    Gameflow::StartActionPhase(GameInstance::Level());
    EXPECT_TRUE(PlaySession::Current().Active);
    EXPECT_EQ(PlaySession::Current().Attempts, 1);
    Gameflow::PauseGame();
    Gameflow::ResumeGame();
    Gameflow::SignalSuccess(42);
    EXPECT_EQ(PlaySession::Current().Result, 1);
    // The two waits straddle the 1 s delay: at 0.9 s the attempt is still active, at 1.1 s it has
    // ended.
    Simulate(0.9);
    EXPECT_TRUE(PlaySession::Current().Active) << "the win delay is still running";
    Simulate(0.2);
    EXPECT_FALSE(PlaySession::Current().Active);
    // The phase has ended by now; one more frame lets the result screen load.
    Step();
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Reset", "Leave(FrontEnd)", "Start", "Pause", "Resume",
                                                  "Success", "End(won)"}));
    EXPECT_EQ(Scenes().back(), "ResultScreen");
    EXPECT_EQ(PlayerData::Instance()->Level, 0) << "the result screen advances the player when it pays";
}

TEST_F(GameflowTest, FailureWaitsTheLoseDelayAndRecordsWhy) {
    Settings().LoseDelay = 2.0f;
    Boot();
    Gameflow::StartActionPhase(0);
    // The second argument is the reason, stored as the session's Result, where a win stores 1.
    Gameflow::SignalFailure(5, -1);
    EXPECT_EQ(PlaySession::Current().Result, -1);
    Simulate(1.9);
    EXPECT_EQ(m_Events.back(), "Failure");
    // 1.9 s plus 0.2 s passes the 2 s delay.
    Simulate(0.2);
    Step();
    EXPECT_EQ(m_Events.back(), "End(lost)");
    EXPECT_EQ(Scenes().back(), "ResultFail");
}

TEST_F(GameflowTest, InterruptAndExitCancelThePendingEnd) {
    Settings().WinDelay = 1.0f;
    Boot();
    Gameflow::StartActionPhase(0);
    Gameflow::SignalSuccess(10);
    EXPECT_TRUE(Flow().HasPendingEnd());
    // Interrupt drops only the delayed end. The session stays active and no End event is raised,
    // as the checks after 3 s show.
    Gameflow::Interrupt();
    EXPECT_FALSE(Flow().HasPendingEnd());
    Simulate(3.0);
    EXPECT_EQ(m_Events.back(), "Success") << "the result screen never opens";
    EXPECT_TRUE(PlaySession::Current().Active);

    // Without handling the flow, success opens nothing either.
    Gameflow::StartActionPhase(0);
    // With false as the second argument the success is still signalled, but the caller takes over
    // the screens, so no delayed end is set up.
    Gameflow::SignalSuccess(10, false);
    EXPECT_FALSE(Flow().HasPendingEnd());

    // Exit after a success: the phase ends lost at once and the front end opens, no results.
    Gameflow::StartActionPhase(0);
    Gameflow::SignalSuccess(10);
    Gameflow::ExitGameplay();
    EXPECT_EQ(m_Events.back(), "Reset");
    EXPECT_EQ(m_Events[m_Events.size() - 2], "End(lost)");
    Simulate(2.0);
    // Two seconds is longer than the 1 s win delay, so a win still pending after the exit would
    // have opened its result screen over the front end by now.
    EXPECT_EQ(Scenes().back(), "FrontEnd");
    EXPECT_EQ(std::count(m_Events.begin(), m_Events.end(), "End(lost)"), 1);
}

TEST_F(GameflowTest, FirstTimePlayersGetTheFirstTimeExperienceWhenEnabled) {
    // The fixture turns this off for the other tests, so it has to be turned on again before Boot.
    Flow().m_UseFTUE = true;
    Boot();
    // The first-time path replaces the front end; the level manager then starts level 0 itself.
    ASSERT_FALSE(m_Events.empty());
    EXPECT_EQ(m_Events.front(), "FTUE");
    // The flow itself raises no reset; the level manager resets the table through the flow, once.
    EXPECT_EQ(std::count(m_Events.begin(), m_Events.end(), "Reset"), 1);
    EXPECT_FALSE(SceneManager::GetSceneByName("FrontEnd").IsValid());
    m_Events.clear();
    // The record is still at level 0, so a second reset takes the first-time path again.
    Gameflow::ResetAndInit();
    EXPECT_EQ(m_Events.front(), "FTUE");
    // With the setting still on, a record past level 0 is enough to get the normal reset.
    PlayerData::Instance()->Level = 3;
    m_Events.clear();
    Gameflow::ResetAndInit();
    EXPECT_EQ(m_Events.front(), "Reset");
}

TEST_F(GameflowTest, StartParametersNameTheLevelTheModeAndTheAttempts) {
    Boot();
    // A separate flow object that is never initialised: the parameters come from GameInstance and
    // PlaySession, not from a running flow.
    PawzollaGameflow flow;
    GameInstance::SetLevel(7);
    PlaySession::Current().Attempts = 2;
    // The level is padded with zeros to four digits, so 7 gives "0007", while 12345 is longer and
    // is not cut.
    EXPECT_EQ(flow.GetStartParameter(0), "0007");
    EXPECT_EQ(flow.GetStartParameter(2), "2");
    EXPECT_FALSE(flow.GetStartParameter(3).has_value());
    GameInstance::SetLevel(12345);
    EXPECT_EQ(flow.GetStartParameter(0), "12345");
    Gameflow plain;
    EXPECT_EQ(plain.GetStartParameter(0), "12345");
    // The base flow names the level but has no value for the mode.
    EXPECT_FALSE(plain.GetStartParameter(1).has_value());

    struct Case {
        bool coinRush;
        std::string boss;
        int hoops, cloth;
        const char* mode;
    };
    // The rows fix the order of precedence: coin rush, boss, hoops, cloth, then the default. Each
    // of the first three also sets something of a lower rank, so the second row, with a boss, one
    // hoop and one cloth, must give "Boss".
    for (const Case& c : {Case{true, "Boss", 0, 0, "CoinRush"}, Case{false, "Boss", 1, 1, "Boss"},
                          Case{false, "", 1, 1, "Catsketball"}, Case{false, "", 0, 3, "TableClothTerror"},
                          Case{false, "", 0, 0, "Default"}}) {
        LevelSettings level;
        // One default entry is enough, since the mode depends on the list having entries.
        if (c.coinRush)
            level.coinRush.resize(1);
        level.bossID = c.boss;
        level.CatsketBallTarget = c.hoops;
        level.TableClothTarget = c.cloth;
        EXPECT_EQ(PawzollaGameflow::LevelMode(&level), c.mode);
    }
}

namespace {

// Every way an attempt ends, called as the part that owns the ending calls the flow.
struct EndingPath {
    const char* name;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing. It returns whether the flow accepted this ending as the one that decides the
    // attempt.
    bool (*signal)();
    bool won;
    int result; // PlaySession::Current().Result, the failure screen's reason
};
// The calls that leave out the second argument behave like those that pass true: the flow runs the
// delay and opens the result screen.
const EndingPath kEndingPaths[] = {
    {"the last star", [] { return Gameflow::SignalSuccess(12); }, true, 1},
    {"a coin rush's time", [] { return Gameflow::SignalSuccess(37); }, true, 1},
    {"a coin rush's last coin", [] { return Gameflow::SignalSuccess(12, true); }, true, 1},
    {"the boss's last hit", [] { return Gameflow::SignalSuccess(12, true); }, true, 1},
    {"the hoops' target", [] { return Gameflow::SignalSuccess(0, true); }, true, 1},
    {"the cloth's target", [] { return Gameflow::SignalSuccess(0, true); }, true, 1},
    {"the in-level skip", [] { return Gameflow::SignalSuccess(12, true); }, true, 1},
    {"the owner's arrival", [] { return Gameflow::SignalFailure(12, 0); }, false, 0},
    {"no props left", [] { return Gameflow::SignalFailure(12, -1, -1.0f); }, false, -1},
};

} // namespace

TEST_F(GameflowTest, AnAttemptEndsOnceWithTheReasonOfItsFirstEnding) {
    Settings().WinDelay = 0.3f;
    Settings().LoseDelay = 0.4f;
    // No interstitial may come between the end of the phase and the result screen, or the frames
    // waited below would not be enough.
    Settings().Ads.Timing = GameSettings::AdsSettings::InterstitialTiming::Never;
    Boot();
    // Every ending is followed by every ending, itself included: 9 x 9 = 81 attempts after a
    // single boot. Each StartActionPhase must therefore clear the outcome of the attempt before
    // it.
    for (const EndingPath& first : kEndingPaths)
        for (const EndingPath& later : kEndingPaths) {
            SCOPED_TRACE(std::string(first.name) + ", then " + later.name);
            Gameflow::StartActionPhase(3);
            EXPECT_FALSE(Gameflow::OutcomeDecided());
            // Cleared after the start, so the events of the start are not taken for those of the
            // ending.
            ClearEvents();
            EXPECT_TRUE(first.signal());
            // During the win or lose delay (a prop landing after the owner came home) ...
            EXPECT_FALSE(later.signal());
            EXPECT_EQ(PlaySession::Current().Result, first.result);
            // 0.6 s is longer than both the 0.3 s win delay and the 0.4 s lose delay.
            Simulate(0.6);
            EXPECT_FALSE(PlaySession::Current().Active);
            // ... and on the screen that follows (a prop still rolling behind it).
            EXPECT_FALSE(later.signal());
            Step(2);
            const std::vector<std::string> expected = {first.won ? "Success" : "Failure",
                                                       first.won ? "End(won)" : "End(lost)"};
            // Leave events come from screens closing and say nothing about how the attempt ended,
            // so they are filtered out by their prefix before the comparison.
            std::vector<std::string> ends;
            for (const std::string& e : m_Events)
                if (e.rfind("Leave(", 0) != 0)
                    ends.push_back(e);
            EXPECT_EQ(ends, expected);
            EXPECT_EQ(PlaySession::Current().Result, first.result);
            const std::vector<std::string> scenes = Scenes();
            EXPECT_EQ(scenes.back(), first.won ? "ResultScreen" : "ResultFail");
            // Counting both kinds together catches a second result screen from the later signal as
            // well as one left over from the previous pair.
            EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "ResultScreen") +
                          std::count(scenes.begin(), scenes.end(), "ResultFail"),
                      1);
        }
}

TEST_F(GameflowTest, TheFailureScreensSkipTurnsTheEndedAttemptIntoAWinOnce) {
    Settings().LoseDelay = 0.2f;
    Boot();
    Gameflow::StartActionPhase(3);
    Gameflow::SignalFailure(12, 0);
    // Twice the lose delay, so the phase has ended and the failure screen is open before the skip
    // is tried.
    Simulate(0.4);
    ASSERT_EQ(Scenes().back(), "ResultFail");
    ClearEvents();
    // The skip routes the screens itself; a prop landing on the table now still decides nothing.
    EXPECT_FALSE(Gameflow::SignalSuccess(12, true));
    // After a failure has ended, only a success that leaves the screens to its caller is accepted,
    // and only once. It changes Result from 0 to 1.
    EXPECT_TRUE(Gameflow::SignalSuccess(12, false));
    EXPECT_FALSE(Gameflow::SignalSuccess(12, false)) << "a second press";
    // No second End event, since the phase was already over when the skip came.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Success"}));
    EXPECT_EQ(PlaySession::Current().Result, 1);
    // The late win must not start another delay, which would end the attempt again and open a
    // result screen on top.
    EXPECT_FALSE(Flow().EndDelayRunning());
}
