#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/GA.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/services/AttributionService.h"
#include "engine/services/CollectorUplink.h"
#include "engine/services/EventQueue.h"
#include "engine/services/EventUploader.h"
#include "engine/services/GameAnalyticsService.h"
#include "engine/services/SocialService.h"
#include "game/publisher_sdk/AnalyticsManager.h"
#include "game/publisher_sdk/AppsFlyerManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCollector.h"

namespace pz::test {
namespace {

namespace fs = std::filesystem;

// One launch of the game's analytics: a fresh internal manager, services not yet started, the
// "Appsflyer" object of the SDK, and the data folder of the test (kept across launches).
class AnalyticsManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Dir = TempRoot() / ("sdk-analytics-" +
                              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        m_OldDataPath = Application::PersistentDataPath();
        Application::SetPersistentDataPath(m_Dir.string());
        Preferences::Load();
        Preferences::DeleteAll();
        SocialService::Reset();
        Launch();
    }
    void TearDown() override {
        EndRun();
        CollectorUplink::SetCollectorUrl("");
        AnalyticsManager::ResetForTests();
        SocialService::Reset();
        Preferences::DeleteAll();
        Application::SetPersistentDataPath(m_OldDataPath);
        fs::remove_all(m_Dir);
        EngineFixture::TearDown();
    }
    void EndRun() {
        CollectorUplink::Shutdown();
        GameAnalyticsService::ResetForTests();
        AttributionService::ResetForTests();
        AnalyticsManager::SetInternal(nullptr);
        m_Internal.reset();
    }
    // The process starts again: what the data folder holds stays.
    void Launch() {
        if (m_Internal)
            EndRun();
        Preferences::Load();
        m_Internal = std::make_unique<InternalAnalyticsManager>();
        AnalyticsManager::SetInternal(m_Internal.get());
        if (!m_Appsflyer) {
            m_Appsflyer = GameObject::Create("Appsflyer")->AddComponent<AppsFlyerManager>();
            m_Appsflyer->Configure("dev-key-placeholder", "app-id-placeholder");
        }
        m_Appsflyer->SetInitialized(false); // a new process has a new component
        if (!m_Manager)
            m_Manager = GameObject::Create("QuorvaneSDK")->AddComponent<AnalyticsManager>();
        m_Public = m_Manager.Get();
    }
    static void Consent(bool given) { Preferences::SetInt(AnalyticsManager::ConsentKey, given ? 0 : 1); }
    // The queued events as "event" (design) or "event:value", attribution as their name.
    static std::vector<std::string> Queued() {
        std::vector<std::string> out;
        if (!CollectorUplink::Queue())
            return out;
        for (const auto& e : CollectorUplink::Queue()->Front(10000)) {
            const auto j = nlohmann::json::parse(e.Line);
            std::string text = j.value("request", "") + " " + j.value("event", j.value("status", ""));
            if (j.contains("level"))
                text += " " + j["level"].get<std::string>();
            if (j.contains("value"))
                text += " " + std::to_string(static_cast<int>(j["value"].get<double>()));
            if (j.contains("score"))
                text += " score " + std::to_string(j["score"].get<int>());
            out.push_back(j["service"].get<std::string>() + ": " + text);
        }
        return out;
    }
    static int Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    fs::path m_Dir;
    std::string m_OldDataPath;
    std::unique_ptr<InternalAnalyticsManager> m_Internal;
    Ref<AppsFlyerManager> m_Appsflyer;
    Ref<AnalyticsManager> m_Manager;
    AnalyticsManager* m_Public = nullptr;
};

} // namespace

TEST_F(AnalyticsManagerTest, LevelsAreNamedWithFourDigitsAndKeptPerName) {
    struct Case {
        const char* name;
        const char* formatted;
    };
    for (const Case& c : {Case{"7", "Level_0007"}, Case{"12", "Level_0012"}, Case{"0007", "Level_0007"},
                          Case{"12345", "Level_12345"}, Case{"Boss", "Level_Boss"}, Case{"-3", "Level_-3"},
                          Case{"", "Level_"}})
        EXPECT_EQ(Level::FormatName(c.name), c.formatted) << c.name;

    ILevel* seven = AnalyticsManager::GetLevel("7");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(AnalyticsManager::GetLevel("7"), seven);
    EXPECT_EQ(AnalyticsManager::GetLevel(7), seven);
    EXPECT_NE(AnalyticsManager::GetLevel("0007"), seven); // another name, though formatted alike
    EXPECT_EQ(static_cast<Level*>(seven)->FormattedName(), "Level_0007");

    AnalyticsManager::SetInternal(nullptr);
    EXPECT_EQ(AnalyticsManager::GetLevel("7"), nullptr);
}

// A completed level sends its progression with score 0, then its duration in unscaled time; the
// game's own score event follows (from the facade).
TEST_F(AnalyticsManagerTest, ALevelReportsItsProgressionAndDuration) {
    Consent(true);
    m_Public->Initialize();
    const size_t launch = Queued().size();
    ILevel* level = AnalyticsManager::GetLevel("3");
    level->ProgressionStart();
    Simulate(2.5);
    level->ProgressionComplete().Score(120);
    level->EarnMoney(30, 200).Skip();
    const auto q = Queued();
    EXPECT_EQ(std::vector<std::string>(q.begin() + static_cast<std::ptrdiff_t>(launch), q.end()),
              (std::vector<std::string>{"gameanalytics: progression start Level_0003",
                                        "gameanalytics: progression complete Level_0003 score 0",
                                        "gameanalytics: design Time:Level_0003 2",
                                        "gameanalytics: design Level_0003 120",
                                        "gameanalytics: design ClaimableMoney:Level_0003 30",
                                        "gameanalytics: design TotalMoney:Level_0003 200",
                                        "gameanalytics: design Skip:Level_0003 0"}));
    const auto time = nlohmann::json::parse(CollectorUplink::Queue()->Front(100)[launch + 2].Line);
    EXPECT_NEAR(time["value"].get<double>(), 2.5, 0.02);
}

// The game's facade reports a level's progression through the level object, so the back ends
// see the uniform level name, the level's duration and then its score.
TEST_F(AnalyticsManagerTest, TheGamesFacadeReportsALevelThroughItsLevelObject) {
    Consent(true);
    m_Public->Initialize();
    GA::Initialized = true;
    const size_t launch = Queued().size();
    GA::StartProgression("0031");
    Simulate(1.5);
    GA::CompleteProgression("0031", 12);
    GA::EarnMoney("0031", 30, 200);
    GA::Initialized = false;
    auto q = Queued();
    q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(launch));
    EXPECT_EQ(q, (std::vector<std::string>{"gameanalytics: progression start Level_0031",
                                           "gameanalytics: progression complete Level_0031 score 0",
                                           "gameanalytics: design Time:Level_0031 1",
                                           "gameanalytics: design Level_0031 12",
                                           "gameanalytics: design ClaimableMoney:Level_0031 30",
                                           "gameanalytics: design TotalMoney:Level_0031 200"}));
}

// Launch by launch: the install event once over the life of the store, the launch count rising
// by one each time, and the attribution install and session at every start.
TEST_F(AnalyticsManagerTest, FirstLaunchOnceAndTheSessionCountRisesPerLaunch) {
    Consent(true);
    for (int launch = 1; launch <= 3; ++launch) {
        SCOPED_TRACE(launch);
        if (launch > 1)
            Launch();
        m_Public->Initialize();
        // No collector: the queue holds every launch so far.
        const auto q = Queued();
        EXPECT_EQ(Count(q, "gameanalytics: design FirstAppLaunch"), 1);
        EXPECT_EQ(Count(q, "gameanalytics: design AppLaunch " + std::to_string(launch)), 1);
        EXPECT_EQ(Count(q, "attribution: event af_app_install"), launch);
        EXPECT_EQ(Count(q, "attribution: event af_app_session"), launch);
        EXPECT_EQ(Preferences::GetInt("SessionCount"), launch);
        EXPECT_EQ(Preferences::GetInt("FirstLaunch", 1), 0);
    }
}

// Consent given again in the same run (the pause menu's consent window) starts nothing twice:
// no second launch, no second attribution back end, no doubled events.
TEST_F(AnalyticsManagerTest, ConsentGivenTwiceInARunDoublesNothing) {
    Consent(true);
    m_Public->Initialize();
    m_Internal->Initialize(); // the consent callback
    EXPECT_EQ(m_Internal->BackEnds().size(), 2u);
    m_Internal->InterstitialShowed("0.02");
    m_Internal->CustomEvent("X");
    const auto q = Queued();
    EXPECT_EQ(Count(q, "gameanalytics: design AppLaunch 1"), 1);
    EXPECT_EQ(Count(q, "gameanalytics: design AppLaunch 2"), 0);
    EXPECT_EQ(Count(q, "attribution: event af_app_session"), 1);
    EXPECT_EQ(Count(q, "attribution: event af_ads_watched"), 1);
    EXPECT_EQ(Count(q, "gameanalytics: design X"), 1);
    EXPECT_EQ(Preferences::GetInt("SessionCount"), 1);
    EXPECT_EQ(SocialService::Activations(), 1) << "the social service counts one launch";
}

// Refused (or never answered) consent: no back end starts, nothing is queued or sent, and the
// launch counters stay untouched, even with a collector listening.
TEST_F(AnalyticsManagerTest, WithoutConsentNothingStartsAndNothingIsUploaded) {
    TestCollector collector;
    ASSERT_TRUE(collector.Start());
    CollectorUplink::SetCollectorUrl(collector.Url());
    for (const bool answered : {false, true}) {
        if (answered)
            Consent(false);
        m_Public->Initialize();
        m_Public->LevelStarted("Level_0001");
        m_Public->CustomEvent("X", 2);
        AnalyticsManager::GetLevel("1")->ProgressionStart().ProgressionComplete();
        m_Internal->InterstitialShowed("0.5");
        m_Internal->SendAttResult("true");
        for (IAnalyticsManager* backEnd : m_Internal->BackEnds())
            EXPECT_FALSE(backEnd->IsInitialized());
        EXPECT_FALSE(CollectorUplink::IsStarted());
        EXPECT_FALSE(GameAnalyticsService::IsInitialized());
        EXPECT_FALSE(AttributionService::IsStarted());
        EXPECT_FALSE(Preferences::HasKey("SessionCount"));
        EXPECT_EQ(SocialService::Activations(), 0);
        EXPECT_FALSE(fs::exists(m_Dir / EventQueue::FileName));
    }
    // Consent arrives later: only then does anything reach the collector.
    Consent(true);
    m_Public->Initialize();
    ASSERT_TRUE(collector.WaitForEvents(1));
}

// The attribution layer has nothing to do with level and design events; it says so once a run,
// not once an event (a run of nine levels said it over a hundred times).
TEST_F(AnalyticsManagerTest, TheAttributionLayerSaysOnceARunThatLevelEventsAreNotItsBusiness) {
    for (int i = 0; i < 3; ++i) {
        m_Appsflyer->LevelStarted("Level_0004");
        m_Appsflyer->LevelPassed("Level_0004", 90);
        m_Appsflyer->LevelFailed("Level_0004", 10);
        m_Appsflyer->CustomEvent("FirstInput:0004");
        m_Appsflyer->CustomEvent("Coins:EarnedInLevel:0004", 90);
    }
    int said = 0;
    for (const auto& [level, text] : m_Log->Lines())
        said += text == "Not implemented in AppsFlyer" && level == LogLevel::Info;
    EXPECT_EQ(said, 1);
}

// A scripted level played over two runs, the collector down for the end of the first run and the
// start of the second: the collector gets every event of both runs, in order, each once.
TEST_F(AnalyticsManagerTest, AScriptedLevelArrivesInOrderOnceAcrossAnOutageAndARestart) {
    TestCollector collector;
    ASSERT_TRUE(collector.Start());
    CollectorUplink::SetCollectorUrl(collector.Url());
    Consent(true);

    m_Public->Initialize();
    ILevel* level = AnalyticsManager::GetLevel(4);
    level->ProgressionStart();
    m_Public->CustomEvent("FirstInput:0004");
    const size_t firstPart = Queued().size();
    ASSERT_TRUE(collector.WaitForEvents(firstPart));
    ASSERT_TRUE(CollectorUplink::Uploader()->WaitUntilEmpty(20));
    EXPECT_TRUE(Queued().empty());

    collector.Stop();
    m_Public->CustomEvent("TouchedObject:0004");
    Simulate(1.0);
    level->ProgressionFailed().Score(15);
    const auto stranded = Queued();
    EXPECT_EQ(stranded.size(), 4u);

    Launch(); // the game is closed and opened again while the collector is away
    m_Public->Initialize();
    level = AnalyticsManager::GetLevel(4);
    level->ProgressionStart();
    level->ProgressionComplete().Score(90);
    const auto waiting = Queued();
    ASSERT_GE(waiting.size(), stranded.size());
    EXPECT_EQ(std::vector<std::string>(waiting.begin(), waiting.begin() + 4), stranded);

    // The second run ends before the collector is back. Were it still running, its uploader could
    // be in the middle of a request when the game stops: the collector would keep that batch and
    // the third run would send it again (kept once by its ids, but counted twice below).
    Launch();
    ASSERT_TRUE(collector.Start());
    m_Public->Initialize(); // a third run finds the collector back
    ASSERT_TRUE(CollectorUplink::Uploader()->WaitUntilEmpty(30));

    std::vector<std::string> names;
    for (const auto& e : collector.Events())
        names.push_back(e.value("event", e.value("status", "")) +
                        (e.contains("level") ? " " + e["level"].get<std::string>() : ""));
    const std::vector<std::string> level4 = {
        "start Level_0004", "FirstInput:0004",  "TouchedObject:0004",  "fail Level_0004", "Time:Level_0004",
        "Level_0004",       "start Level_0004", "complete Level_0004", "Time:Level_0004", "Level_0004"};
    std::vector<std::string> gameplay;
    for (const auto& n : names)
        if (n.find("Level_0004") != std::string::npos || n.find(":0004") != std::string::npos)
            gameplay.push_back(n);
    EXPECT_EQ(gameplay, level4);
    EXPECT_EQ(collector.Received(), collector.Ids().size());
    EXPECT_EQ(Count(names, "AppLaunch"), 3);
    EXPECT_EQ(Count(names, "af_app_session"), 3);
}

} // namespace pz::test
