/*
 * Runs the publisher SDK layer against its desktop services: start-up, consent, configuration
 * parsing, the waiting promo requests and the queue that brings work to the game thread. A test
 * picks how consent is answered, calls SetupSDK or MainThreadExecuter::Initialize, then advances
 * frames with Step, because answers from the library's worker thread take effect when the game
 * thread drains its queue. Results are read from the services, the stored preferences and the
 * captured log. The services and preferences are static state shared between tests, so the fixture
 * empties them before and after a test.
 */
#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/services/HouseAds.h"
#include "engine/services/MediationService.h"
#include "engine/services/PromoLibrary.h"
#include "engine/services/RemoteConfig.h"
#include "game/publisher_sdk/AdvertisementManager.h"
#include "game/publisher_sdk/AnalyticsManager.h"
#include "game/publisher_sdk/CrossPromoManager.h"
#include "game/publisher_sdk/GameInfos.h"
#include "game/publisher_sdk/InternalAdvertisementManager.h"
#include "game/publisher_sdk/MainThreadExecuter.h"
#include "game/publisher_sdk/QuorvaneCustomConstants.h"
#include "game/publisher_sdk/QuorvaneInternal.h"
#include "game/publisher_sdk/QuorvanePromo.h"
#include "game/publisher_sdk/QuorvaneSDK.h"
#include "tests/game/publisher_sdk/PublisherServices.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/EngineFixture.h"

using namespace pz;
using namespace pz::Quorvane;

namespace {

class PublisherSdkTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Drop();
        RemoteConfig::Clear();
        // The consent answer is stored in Preferences under PromoLibrary::StatusKey, so without
        // this an answer from an earlier test would still be on record here.
        Preferences::DeleteAll();
    }
    void TearDown() override {
        Drop();
        Preferences::DeleteAll();
        EngineFixture::TearDown();
    }
    static void Drop() { test::ResetPublisherServices(); }
    // Must come before SetupSDK, which is when consent is asked for. With nullopt the window stays
    // open until the test itself calls PromoLibrary::AnswerConsent.
    static void Configure(std::optional<bool> scripted) { test::AnswerConsentWithoutAPerson(scripted); }
};

// A presenter that records what it was asked to draw and answers when told.
struct RecordingPresenter : PromoLibrary::Presenter {
    int consentShown = 0, promotionShown = 0;
    void ShowConsentWindow() override { ++consentShown; }
    void ShowPromotion() override { ++promotionShown; }
    void ShowSquare(const PromoLibrary::Square&) override {}
    void RemoveSquare() override {}
};

} // namespace

TEST_F(PublisherSdkTest, StartUpRunsConsentThenMediationThenAnalyticsInThatOrder) {
    RecordingPresenter presenter;
    // The library is handed the address of a local object, which is why the test puts the
    // presenter back to null at its end.
    PromoLibrary::SetPresenter(&presenter);
    Configure(std::nullopt); // a person answers
    SDKSetup::SetupSDK();

    // The objects in their order, the SDK's managers on its object in theirs.
    const auto objects = GameObject::AllObjects();
    // Other objects are skipped, so the comparison checks the relative order of these three. A
    // duplicate would add a name and fail it as well.
    std::vector<std::string> names;
    for (GameObject* go : objects)
        if (go->Name() == "Appsflyer" || go->Name() == "QuorvaneSDK" || go->Name() == "GameAnalytics")
            names.push_back(go->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Appsflyer", "QuorvaneSDK", "GameAnalytics"}));
    ASSERT_NE(QuorvaneSDK::CrossPromo(), nullptr);
    ASSERT_NE(QuorvaneSDK::Advertisement(), nullptr);
    ASSERT_NE(QuorvaneSDK::Analytics(), nullptr);
    // The managers share one object, so their order is read from Sequence. The comparison is
    // strict: cross promotion, then advertisement, then analytics.
    EXPECT_LT(QuorvaneSDK::CrossPromo()->Sequence(), QuorvaneSDK::Advertisement()->Sequence());
    EXPECT_LT(QuorvaneSDK::Advertisement()->Sequence(), QuorvaneSDK::Analytics()->Sequence());

    // First launch in a consent country: the window is up and nothing else starts until it is
    // answered, however many frames pass.
    EXPECT_EQ(presenter.consentShown, 1);
    // Ten frames without an answer show that start-up is held by the window and not by a frame
    // count.
    Step(10);
    EXPECT_FALSE(MediationService::Started());
    PromoLibrary::AnswerConsent(true);
    EXPECT_FALSE(MediationService::Started()) << "the answer comes back through the worker thread";
    Step();
    EXPECT_TRUE(MediationService::Started()) << "handled on the next frame";
    EXPECT_TRUE(MediationService::Consent());
    EXPECT_TRUE(QuorvanePromo::IsInitialized());

    // A second set-up finds the SDK up and adds nothing.
    const size_t before = GameObject::AllObjects().size();
    SDKSetup::SetupSDK();
    EXPECT_EQ(GameObject::AllObjects().size(), before);
    PromoLibrary::SetPresenter(nullptr);
}

TEST_F(PublisherSdkTest, ConsentAnswersAreRecordedAndReachTheMediationService) {
    struct Case {
        bool accept;
        int status;
    } cases[] = {{true, PromoLibrary::Accepted}, {false, PromoLibrary::Refused}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accept);
        // Both the services and the stored status are wiped, so the second case is asked for
        // consent afresh instead of finding the first case's answer.
        Drop();
        Preferences::DeleteAll();
        Configure(c.accept);
        SDKSetup::SetupSDK();
        // The scripted answer still travels through the worker thread and the game thread's queue,
        // so frames have to pass before its effects can be read.
        Step(2);
        // The default of -1 makes a status that was not written show up as -1.
        EXPECT_EQ(Preferences::GetInt(PromoLibrary::StatusKey, -1), c.status);
        EXPECT_EQ(QuorvaneSDK::CrossPromo()->GetGdprValue(), c.accept);
        EXPECT_TRUE(MediationService::Started()) << "ads run with or without consent";
        EXPECT_EQ(MediationService::Consent(), c.accept);
        // SetupSDK adds nothing when it finds the SDK up, so its objects must go before the next
        // case. The frame after the loop lets the removal go through.
        for (const char* name : {"QuorvaneSDK", "Appsflyer", "GameAnalytics", MainThreadExecuter::ObjectName})
            if (GameObject* go = GameObject::Find(name))
                Destroy(go);
        Step();
    }
    // Asked again later from the pause menu: the answer is kept, and a result nobody asked for
    // (no window open) is said and ignored.
    m_Log->Clear();
    // The last case refused, so the status is Refused here. This acceptance arrives with no window
    // open and must leave it so.
    PromoLibrary::AnswerConsent(true);
    EXPECT_EQ(Preferences::GetInt(PromoLibrary::StatusKey, -1), PromoLibrary::Refused);
    EXPECT_TRUE(m_Log->Contains(pz::LogLevel::Warning, "no consent window open"));
}

TEST_F(PublisherSdkTest, ConfigurationKeysThatAreMissingOrMalformedKeepTheirDefaultsWithOneLineEach) {
    // Three values have the wrong type: a number for StudioName, a string for BannerHeight and an
    // array for InterstitialId. MediationAppId sits beside the bad InterstitialId and is still
    // read, so one bad key does not discard its section.
    const auto infos =
        GameInfos::FromJson(R"({"StudioName": 7, "GameName": "Pawzolla", "BannerHeight": "tall",
        "AndroidConfiguration": {"MediationAppId": "app", "InterstitialId": ["x"]}})",
                            "test settings");
    EXPECT_EQ(infos->StudioName, "");
    EXPECT_EQ(infos->GameName, "Pawzolla");
    EXPECT_FLOAT_EQ(infos->BannerHeight, 180.0f);
    EXPECT_EQ(infos->AndroidConfiguration.MediationAppId, "app");
    EXPECT_EQ(infos->AndroidConfiguration.InterstitialId, "");
    bool namesKey = false;
    // The log is searched for the dotted path, section and key, so that a reader of the line can
    // find the faulty entry in nested settings.
    for (const auto& line : m_Log->Lines())
        namesKey = namesKey || line.second.find("AndroidConfiguration.InterstitialId") != std::string::npos;
    EXPECT_TRUE(namesKey) << "the line names the key";

    m_Log->Clear();
    // A key that parses but does not fit falls back alone and logs no error: a delay of -4 gives
    // 30 and a height of 1.5 gives 200. Text that is not JSON, or whose root is an array, gives
    // both defaults and exactly one error.
    struct Case {
        const char* text;
        int delay, height, errors;
    } cases[] = {
        {R"({"InterstitialDelay": 12, "BannerHeight": 150})", 12, 150, 0},
        {R"({"InterstitialDelay": -4, "BannerHeight": 1.5})", 30, 200, 0},
        {"not json at all", 30, 200, 1},
        {"[1, 2]", 30, 200, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_Log->Clear();
        const auto constants = QuorvaneCustomConstants::FromJson(c.text, "test constants");
        EXPECT_EQ(constants->InterstitialDelay, c.delay);
        EXPECT_EQ(constants->BannerHeight, c.height);
        EXPECT_EQ(m_Log->Count(pz::LogLevel::Error), c.errors);
    }
    // No constants resource at all: the initial values.
    EXPECT_EQ(QuorvaneInternal::ConfigurationConstants().InterstitialDelay, 30);
    EXPECT_EQ(QuorvaneInternal::ConfigurationConstants().BannerHeight, 200);
}

TEST_F(PublisherSdkTest, ACallbackFromTheLibrarysWorkerThreadRunsOnTheGameThreadNextFrame) {
    Configure(true);
    MainThreadExecuter::Initialize();
    // Makes the frame wait for the library's worker before it drains the queue. Without it the
    // single Step below would race with the worker and could find the queue still empty.
    MainThreadExecuter::SetBeforeDrain(&PromoLibrary::WaitIdle); // as the desktop bridge wires it
    std::thread::id ranOn;
    bool ran = false;
    // The assertion inside leaves just the callback when it fails. Nothing is then posted, ran
    // stays false and the check after Step fails too.
    PromoLibrary::FetchSquare([&] {
        ASSERT_TRUE(PromoLibrary::OnWorkerThread());
        MainThreadExecuter::instance()->RunInUpdate([&] {
            ran = true;
            ranOn = std::this_thread::get_id();
        });
    });
    // Holds even if the worker has already posted, since the posted action waits for the next
    // frame. That also makes it sound to read the plain bool here.
    EXPECT_FALSE(ran);
    Step();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(PublisherSdkTest, RequestsMadeBeforeTheLibraryIsUpRunInOrderOnTheFirstFrameAfter) {
    RecordingPresenter presenter;
    PromoLibrary::SetPresenter(&presenter);
    Configure(std::nullopt);
    SDKSetup::SetupSDK();
    CrossPromoManager* promo = QuorvaneSDK::CrossPromo();
    // The library is not up while the window is unanswered, so these two requests have to wait,
    // and the three frames below must not lose or reorder them.
    promo->ShowSquare(0.25f, 0.1f);
    promo->HideSquare();
    Step(3);
    // Drops the lines from start-up, so the order below is built just from what is logged after
    // the answer.
    m_Log->Clear();
    PromoLibrary::AnswerConsent(true);
    Step(); // the library's answer: initialised; the waiting routines move on the frame after
    Step();
    std::vector<std::string> order;
    for (const auto& line : m_Log->Lines())
        for (const char* what :
             {"requesting quorvane ShowSquare", "removing", "requesting quorvane FetchSquare"})
            if (line.second.find(what) != std::string::npos)
                order.push_back(what);
    // The square asked for in advance at start-up, then the three requests, in request order.
    EXPECT_EQ(order,
              (std::vector<std::string>{"requesting quorvane FetchSquare", "requesting quorvane ShowSquare",
                                        "removing", "requesting quorvane FetchSquare"}));
    PromoLibrary::SetPresenter(nullptr);
}

// Eight threads post at once; every action runs once, on the game thread, each thread's in the
// order it posted. Run under ThreadSanitizer by the tsan preset.
class MainThreadExecuterThreads : public test::EngineFixture {};

TEST_F(MainThreadExecuterThreads, EightThreadsPostingRunEveryActionOnceInOrder) {
    MainThreadExecuter::Initialize();
    MainThreadExecuter* executer = MainThreadExecuter::instance();
    ASSERT_NE(executer, nullptr);
    constexpr int kThreads = 8, kEach = 500;
    // One list per posting thread, filled by the posted actions. Those run on the game thread, so
    // the lists need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> done{0};
    // A deque does not relocate its elements when it grows at the end, so running thread objects
    // stay where they were built.
    std::deque<test::BoundedThread> threads;
    // The index t is captured by value, because the loop changes it while the threads run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                executer->RunInUpdate([&seen, t, i] { seen[t].push_back(i); });
            // Counted after the thread's last post, so a total of 8 means that all 8 × 500 = 4000
            // actions have been queued.
            done.fetch_add(1);
        });
    const std::thread::id main = std::this_thread::get_id();
    // Frames keep running while the threads post, so draining and posting overlap, which is the
    // situation under test.
    EXPECT_TRUE(test::PollUntil([&] { return done.load() == kThreads; }, [&] { Step(); }))
        << "the posting threads did not finish";
    for (test::BoundedThread& thread : threads)
        thread.Join("a posting thread did not end");
    // Picks up actions that were posted after the last polled frame had drained the queue.
    Step();
    EXPECT_EQ(executer->Pending(), 0u);
    for (int t = 0; t < kThreads; ++t) {
        // The size is asserted first, so the indexing below stays in range. With 500 entries equal
        // to their index, nothing was lost, repeated or reordered.
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
    EXPECT_EQ(std::this_thread::get_id(), main);
}
