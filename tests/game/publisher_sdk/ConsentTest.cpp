#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AttributionService.h"
#include "engine/services/CollectorUplink.h"
#include "engine/services/EventQueue.h"
#include "engine/services/EventUploader.h"
#include "engine/services/GameAnalyticsService.h"
#include "engine/services/MediationService.h"
#include "engine/services/PromoLibrary.h"
#include "engine/services/SocialService.h"
#include "game/publisher_sdk/AnalyticsManager.h"
#include "game/publisher_sdk/CrossPromoManager.h"
#include "game/publisher_sdk/MainThreadExecuter.h"
#include "game/publisher_sdk/QuorvaneInternal.h"
#include "game/publisher_sdk/QuorvaneSDK.h"
#include "tests/game/publisher_sdk/PublisherServices.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCollector.h"

namespace pz::test {
namespace {

namespace fs = std::filesystem;
using Quorvane::QuorvaneSDK;

// The player behind the consent window: counts the windows and, when told, answers at once.
struct Player : PromoLibrary::Presenter {
    int windows = 0;
    std::optional<bool> answerAtOnce;
    void ShowConsentWindow() override {
        ++windows;
        if (answerAtOnce)
            PromoLibrary::AnswerConsent(*answerAtOnce);
    }
    void ShowPromotion() override {}
    void ShowSquare(const PromoLibrary::Square&) override {}
    void RemoveSquare() override {}
};

// Runs `tap` where the UI handles a press: at the start of a frame, before any component's step.
struct TapAtFrameStart : EngineSystem {
    std::function<void()> tap;
    void BeginFrame() override {
        if (auto f = std::exchange(tap, nullptr))
            f();
    }
};

// The publisher's layer started as the game starts it, on a data folder of the test's own, with
// the test collector listening and a player who answers the consent window.
class ConsentTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Dir = TempRoot() / ("sdk-consent-" +
                              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        m_OldDataPath = Application::PersistentDataPath();
        Application::SetPersistentDataPath(m_Dir.string());
        Forget();
        Preferences::Load();
        ASSERT_TRUE(m_Collector.Start());
        CollectorUplink::SetCollectorUrl(m_Collector.Url());
        m_Engine->AddSystem(&m_Tap);
    }
    void TearDown() override {
        m_Engine->RemoveSystem(&m_Tap);
        Forget();
        PromoLibrary::SetPresenter(nullptr);
        CollectorUplink::SetCollectorUrl("");
        m_Collector.Stop();
        Preferences::Load();
        Application::SetPersistentDataPath(m_OldDataPath);
        fs::remove_all(m_Dir);
        EngineFixture::TearDown();
    }
    // What one run of the game held in memory; the data folder stays.
    void Forget() {
        for (const char* name :
             {"QuorvaneSDK", "Appsflyer", "GameAnalytics", Quorvane::MainThreadExecuter::ObjectName})
            if (GameObject* go = GameObject::Find(name))
                Destroy(go);
        Step(); // destruction takes effect at the end of the frame
        CollectorUplink::Shutdown();
        GameAnalyticsService::ResetForTests();
        AttributionService::ResetForTests();
        AnalyticsManager::ResetForTests();
        SocialService::Reset();
        ResetPublisherServices();
        PromoLibrary::SetPresenter(&m_Player); // the library forgot it
    }
    // The player's tap on the window's button, handled in the next frame as the UI handles it.
    void Answer(bool accept) {
        m_Tap.tap = [accept] { PromoLibrary::AnswerConsent(accept); };
        Step();
    }
    static void Event(const std::string& name) {
        if (AnalyticsManager* analytics = QuorvaneSDK::Analytics())
            analytics->CustomEvent(name);
    }
    // The names of the events the collector holds, each once.
    std::vector<std::string> Received() const {
        std::vector<std::string> names;
        for (const auto& e : m_Collector.Events())
            names.push_back(e.value("event", e.value("status", "")));
        return names;
    }
    static int Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    fs::path QueueFile() const { return m_Dir / EventQueue::FileName; }
    fs::path PlayerIdFile() const { return m_Dir / CollectorUplink::PlayerIdFileName; }
    fs::path LocalRecord() const { return m_Dir / AnalyticsService::FileName; }
    // The design events the local record holds, in order.
    std::vector<std::string> Recorded() const {
        std::vector<std::string> names;
        std::ifstream in(LocalRecord());
        for (std::string line; std::getline(in, line);)
            names.push_back(nlohmann::json::parse(line).value("event", ""));
        return names;
    }

    fs::path m_Dir;
    std::string m_OldDataPath;
    TestCollector m_Collector;
    TapAtFrameStart m_Tap;
    Player m_Player;
};

} // namespace

// Accepted at the first launch, then refused from the pause menu while a batch is on its way and
// another event waits: in the frame of the tap the services stop, the mediation service hears it,
// the upload is cut short and the queue, file and all, is gone; nothing is queued or sent after.
// Accepting again starts everything again, without counting a second launch.
TEST_F(ConsentTest, ARefusalTakesEffectInTheFrameItIsMadeAndAcceptingAgainStartsAgain) {
    Quorvane::SDKSetup::SetupSDK();
    ASSERT_EQ(m_Player.windows, 1) << "first launch in a consent country";
    Answer(true);
    ASSERT_TRUE(GameAnalyticsService::IsInitialized());
    ASSERT_TRUE(MediationService::Consent());
    ASSERT_NE(CollectorUplink::Uploader(), nullptr);
    ASSERT_TRUE(CollectorUplink::Uploader()->WaitUntilEmpty(20)) << "the launch events are delivered";
    ASSERT_TRUE(fs::exists(PlayerIdFile()));
    const size_t launch = m_Collector.Ids().size();

    // The collector takes the next batch and keeps its answer back: the upload is in flight.
    m_Collector.SetMode(TestCollector::Mode::HangAfter);
    Event("InFlight");
    ASSERT_TRUE(m_Collector.WaitForEvents(launch + 1)) << "the batch reached the collector";
    Event("Waiting");
    ASSERT_EQ(CollectorUplink::Queue()->Size(), 2u);

    QuorvaneSDK::CrossPromo()->ShowGdpr(); // the pause screen's PRIVACY button
    Step();
    ASSERT_EQ(m_Player.windows, 2);
    Answer(false);
    EXPECT_FALSE(MediationService::Consent());
    EXPECT_FALSE(GameAnalyticsService::IsInitialized());
    EXPECT_FALSE(AttributionService::IsStarted());
    EXPECT_FALSE(CollectorUplink::IsStarted()) << "the uploader stopped and the queue is closed";
    EXPECT_FALSE(fs::exists(QueueFile())) << "what was not delivered is dropped from the disk too";
    EXPECT_FALSE(fs::exists(PlayerIdFile())) << "the installation's id is forgotten with the refusal";
    for (IAnalyticsManager* backEnd : Quorvane::QuorvaneInternal::Analytics().BackEnds())
        EXPECT_FALSE(backEnd->IsInitialized());
    Preferences::Load();
    EXPECT_EQ(Preferences::GetInt(PromoLibrary::StatusKey, -1), PromoLibrary::Refused)
        << "kept for the next run";

    Event("AfterRefusal");
    Quorvane::QuorvaneInternal::Analytics().InterstitialShowed("0.1");
    Step(10);
    EXPECT_FALSE(CollectorUplink::IsStarted());
    EXPECT_FALSE(fs::exists(QueueFile()));
    const int requests = m_Collector.Requests();
    m_Collector.SetMode(TestCollector::Mode::Accept);

    // Asked again: accepted. Only what happens from now on is sent; the launch is not counted twice.
    QuorvaneSDK::CrossPromo()->ShowGdpr();
    Step();
    Answer(true);
    EXPECT_TRUE(MediationService::Consent());
    EXPECT_TRUE(GameAnalyticsService::IsInitialized());
    EXPECT_TRUE(AttributionService::IsStarted());
    Event("AfterAcceptingAgain");
    ASSERT_NE(CollectorUplink::Uploader(), nullptr);
    ASSERT_TRUE(CollectorUplink::Uploader()->WaitUntilEmpty(20));
    EXPECT_GT(m_Collector.Requests(), requests);

    const auto names = Received();
    EXPECT_EQ(Count(names, "InFlight"), 1) << "it left before the refusal";
    EXPECT_EQ(Count(names, "Waiting"), 0);
    EXPECT_EQ(Count(names, "AfterRefusal"), 0);
    EXPECT_EQ(Count(names, "af_ads_watched"), 0);
    EXPECT_EQ(Count(names, "AfterAcceptingAgain"), 1);
    EXPECT_EQ(Count(names, "AppLaunch"), 1);
    EXPECT_EQ(Count(names, "af_app_session"), 1);
    EXPECT_EQ(Preferences::GetInt("SessionCount"), 1);
}

// A refusal that a kill cut short (the answer kept, the queue file not yet dropped) is finished
// at the next start: the events of the file never leave.
TEST_F(ConsentTest, AQueueLeftByARunThatRefusedIsDroppedAtTheNextStart) {
    m_Player.answerAtOnce = true;
    Quorvane::SDKSetup::SetupSDK();
    Step();
    m_Collector.Stop(); // nothing is delivered: the events stay in the file
    Event("Stranded");
    ASSERT_TRUE(fs::exists(QueueFile()));
    Forget();
    Preferences::SetInt(PromoLibrary::StatusKey, PromoLibrary::Refused);

    ASSERT_TRUE(m_Collector.Start());
    Quorvane::SDKSetup::SetupSDK();
    Step(2);
    EXPECT_EQ(m_Player.windows, 1) << "the answer is known: no window";
    EXPECT_FALSE(fs::exists(QueueFile()));
    EXPECT_FALSE(CollectorUplink::IsStarted());
    EXPECT_EQ(Count(Received(), "Stranded"), 0);
}

// The device's own analytics record goes with a refusal, as the player id does, and nothing is
// written to it while the refusal stands, in that run and the next ones (a record a kill left
// behind is removed at the start); accepting again starts a new one.
TEST_F(ConsentTest, TheLocalAnalyticsRecordIsRemovedByARefusalAndNotWrittenWhileItStands) {
    Quorvane::SDKSetup::SetupSDK();
    Answer(true);
    AnalyticsService::DesignEvent("Accepted");
    ASSERT_EQ(Recorded(), std::vector<std::string>{"Accepted"});

    QuorvaneSDK::CrossPromo()->ShowGdpr();
    Step();
    Answer(false);
    EXPECT_FALSE(fs::exists(LocalRecord())) << "removed in the frame of the refusal";
    AnalyticsService::DesignEvent("AfterRefusal");
    EXPECT_FALSE(fs::exists(LocalRecord()));

    // The next launch, with the refusal kept and a record of the refusing run's last moment left.
    Forget();
    std::ofstream(LocalRecord()) << "{\"kind\":\"design\",\"event\":\"Stranded\"}\n";
    Quorvane::SDKSetup::SetupSDK();
    Step(2);
    EXPECT_EQ(m_Player.windows, 2) << "the answer is known: no window at this launch";
    EXPECT_FALSE(fs::exists(LocalRecord()));
    AnalyticsService::DesignEvent("NextLaunch");
    EXPECT_FALSE(fs::exists(LocalRecord()));

    QuorvaneSDK::CrossPromo()->ShowGdpr();
    Step();
    Answer(true);
    AnalyticsService::DesignEvent("AcceptedAgain");
    EXPECT_EQ(Recorded(), std::vector<std::string>{"AcceptedAgain"});
}

// The stored consent is read with its range checked: only 0 (accepted) and 1 (refused) are
// answers; any other value, however it is written, means the player has not answered yet, so a
// run that refuses (--consent refuse, or a player) is asked and nothing starts.
TEST_F(ConsentTest, AStoredConsentThatIsNotAKnownValueReadsAsNotYetAnswered) {
    struct Case {
        const char* stored; // the JSON text of the value; null: no key
        bool asked;
        bool consent;
    } cases[] = {
        {"0", false, true},
        {"1", false, false},
        {"4294967296", true, false}, // 2^32: wraps to 0 when truncated
        {"-4294967296", true, false},
        {"4294967297", true, false},
        {"18446744073709551616", true, false},
        {"18446744073709551615", true, false},
        {"2147483648", true, false},
        {"-1", true, false},
        {"2", true, false},
        {"7", true, false},
        {"0.0", true, false},
        {"0.5", true, false},
        {"1e400", true, false},
        {"NaN", true, false},
        {"\"0\"", true, false},
        {"\"NaN\"", true, false},
        {"null", true, false},
        {"false", true, false},
        {"[0]", true, false},
        {"{\"value\": 0}", true, false},
        {nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        Forget();
        {
            std::ofstream out(m_Dir / Preferences::FileName, std::ios::trunc);
            out << "{\"SessionCount\": 4";
            if (c.stored)
                out << ", \"" << PromoLibrary::StatusKey << "\": " << c.stored;
            out << "}\n";
        }
        Preferences::Load();
        m_Player.windows = 0;
        m_Player.answerAtOnce = false; // the player refuses when asked
        Quorvane::SDKSetup::SetupSDK();
        Step(2);
        EXPECT_EQ(m_Player.windows, c.asked ? 1 : 0);
        EXPECT_EQ(MediationService::Consent(), c.consent);
        EXPECT_EQ(GameAnalyticsService::IsInitialized(), c.consent);
        EXPECT_EQ(CollectorUplink::IsStarted(), c.consent);
        if (c.asked)
            EXPECT_EQ(Preferences::GetInt(PromoLibrary::StatusKey, -1), PromoLibrary::Refused);
    }
}

} // namespace pz::test
